#pragma once
#include "stock/logic/StockRules.h"

// After a posting that moved the stock of goods, the stock view (stockView) shows the goods
// row of the key posted last: the window that posted asks for it.
namespace PostedStock {
void show(const StockRules::GoodsKey &key);
} // namespace PostedStock
