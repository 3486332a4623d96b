#pragma once

// Which goods rows a window works on: those the goods list shows (goods) or those the
// stock view shows (stockView). Both read sp; the stock view also totals stock.
enum class GoodsRows { Goods, Stock };
