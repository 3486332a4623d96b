#pragma once
#include "StockEntry.h"

// "新增其他入库" / "修改其他入库": one line with its type, priced at the goods' unit cost.
class StockInDialog : public StockEntry {
    Q_OBJECT
public:
    explicit StockInDialog(DocumentList *list);

protected:
    void pickParty() override;
    QString priceField() const override { return QStringLiteral("kcjg"); }
};
