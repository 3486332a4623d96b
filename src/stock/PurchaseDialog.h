#pragma once
#include "StockEntry.h"

class TFcgfx1;

// "新增采购入库" / "修改采购入库": one purchase line; a negative quantity is a return.
class TFtjcg1 : public StockEntry {
    Q_OBJECT
public:
    explicit TFtjcg1(TFcgfx1 *list);

protected:
    void pickParty() override;
    QString priceField() const override { return QStringLiteral("jj"); }
};
