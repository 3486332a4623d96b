#pragma once
#include "StockEntry.h"

// "新增其他入库" / "修改其他入库": one line with its type, priced at the goods' unit cost.
class TFtjrk1 : public StockEntry {
    Q_OBJECT
public:
    explicit TFtjrk1(DocumentList *list);

protected:
    void pickParty() override;
    QString priceField() const override { return QStringLiteral("kcjg"); }
};
