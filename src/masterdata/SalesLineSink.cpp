/*
 * Keeps one current sales-line sink for the whole program. Picked goods are added to that sink's
 * bill through SalesBill::appendLine with its discount and level, and then the sink is asked to
 * refresh its totals.
 */
#include "SalesLineSink.h"
#include "data/DataModule.h"

namespace {
SalesLineSink *g_current = nullptr;
}

SalesLineSink::~SalesLineSink()
{
    // The pointer is cleared only if this sink is still current, so destroying an older sink
    // leaves a newer one in place.
    if (g_current == this)
        g_current = nullptr;
}

SalesLineSink *SalesLineSink::current() { return g_current; }
void SalesLineSink::becomeCurrent() { g_current = this; }

void SalesLineSink::addGoods(const SalesBill::Goods &goods)
{
    SalesBill::appendLine(*DM1, billNumber(), goods, memberDiscount(), memberLevel());
    refreshTotals();
}
