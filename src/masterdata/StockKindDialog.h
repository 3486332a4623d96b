#pragma once
#include "LookupList.h"

// Adds a kind of other stock-in or stock-out to the table of the kind it is opened for;
// its label kindLabel shows that kind's title ("入库类型" or "出库类型").
class StockKindDialog : public LookupEntry {
    Q_OBJECT
public:
    StockKindDialog(const LookupKind &kind, QWidget *parent = nullptr);

    QLabel *kindLabel = nullptr;   // "入库类型" or "出库类型"

protected:
    bool adding() const override { return true; }
};
