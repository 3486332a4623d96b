#pragma once
#include "StockEntry.h"

// "新增其他出库" / "修改其他出库": one line with its type, priced at the goods' unit cost.
class StockOutDialog : public StockEntry {
    Q_OBJECT
public:
    explicit StockOutDialog(DocumentList *list);

protected:
    void pickParty() override;
    QString priceField() const override { return QStringLiteral("kcjg"); }
};
