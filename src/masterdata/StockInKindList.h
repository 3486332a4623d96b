#pragma once
#include "LookupList.h"

// Kinds of other stock-in ("入库类型设置"): the stock-in entry takes the kind picked.
// Adds go through the shared stock-kind dialog; there is no modify.
class StockInKindList : public LookupList {
    Q_OBJECT
public:
    explicit StockInKindList(QWidget *parent = nullptr) : LookupList(parent, kind()) {}
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
