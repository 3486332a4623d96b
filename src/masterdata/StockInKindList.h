#pragma once
#include "LookupList.h"

// Kinds of other stock-in ("入库类型设置"): select writes into the stock-in entry's Edit1.
// Adds go through the shared stock-kind dialog; there is no modify.
class StockInKindList : public LookupList {
    Q_OBJECT
public:
    explicit StockInKindList(QWidget *parent = nullptr) : LookupList(parent, kind()) {}
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
