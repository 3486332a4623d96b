/*
 * Builds the stock drop-down and turns its chosen position into a raw condition on the given stock
 * column.
 */
#include "StockChoice.h"
#include "ui/Conditions.h"
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace StockChoice {
QComboBox *make(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(u"ComboBox1"_s);
    box->addItems({u"全部"_s, u"库存＞0"_s, u"库存＝0"_s, u"库存＜0"_s});
    return box;
}

void apply(Conditions &c, const QString &column, int index)
{
    // Positions follow the items added in make(): 1 adds column>0, 2 adds column=0 and 3 adds
    // column<0. Index 0 and any other index add nothing.
    switch (index) {
    case 1: c.raw(column + u">0"_s); break;
    case 2: c.raw(column + u"=0"_s); break;
    case 3: c.raw(column + u"<0"_s); break;
    default: break;
    }
}
} // namespace StockChoice
