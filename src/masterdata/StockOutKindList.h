#pragma once
#include "LookupList.h"

// Kinds of other stock-out ("出库类型设置"): the stock-out entry takes the kind picked.
// Adds go through the shared stock-kind dialog; there is no modify.
class StockOutKindList : public LookupList {
    Q_OBJECT
public:
    explicit StockOutKindList(QWidget *parent = nullptr) : LookupList(parent, kind()) {}
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
