#pragma once
#include "StockEntry.h"

class PurchaseListWindow;

// "新增采购入库" / "修改采购入库": one purchase line; a negative quantity is a return.
class PurchaseDialog : public StockEntry {
    Q_OBJECT
public:
    explicit PurchaseDialog(PurchaseListWindow *list);

protected:
    void pickParty() override;
    QString priceField() const override { return QStringLiteral("jj"); }
};
