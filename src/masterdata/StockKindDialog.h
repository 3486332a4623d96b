#pragma once
#include "LookupList.h"

// Adds a kind of other stock-in or stock-out. Its visible label ST1 reads "入库类型" or
// "出库类型" (set by the opener): it is both the edit's label and the flag that picks the
// table.
class StockKindDialog : public LookupEntry {
    Q_OBJECT
public:
    explicit StockKindDialog(QWidget *parent = nullptr);

    QLabel *ST1 = nullptr;   // "入库类型" or "出库类型"

protected:
    const LookupKind &target() const override;
    bool adding() const override { return true; }
};
