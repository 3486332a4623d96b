/*
 * Reopens the shared stockView dataset on the sp row whose txm, ppgg and dw are bound from the
 * key.
 */
#include "PostedStock.h"
#include "data/Dataset.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace PostedStock {
void show(const StockRules::GoodsKey &key)
{
    DM1->stockView->reopen(Query({u"SELECT * FROM sp"_s, u"where txm=?"_s, u"and ppgg=?"_s, u"and dw=?"_s},
                                 {key.txm, key.ppgg, key.dw}));
}
} // namespace PostedStock
