#pragma once
#include "StockEntry.h"

// "新增其他出库" / "修改其他出库": one line with its type, priced at the goods' unit cost.
class TFtjck1 : public StockEntry {
    Q_OBJECT
public:
    explicit TFtjck1(DocumentList *list);

protected:
    void pickParty() override;
    QString priceField() const override { return QStringLiteral("kcjg"); }
};
