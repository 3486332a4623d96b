#pragma once
#include "util/Decimal.h"
#include <QString>
#include <optional>

class DataModule;

// How a document moves the stock of a goods row (table sp: kcsl quantity, kcjg unit cost,
// kcje value). Every posting of the program goes through here: the checkout and its
// un-audit, purchases, restock, stock-in and stock-out, conversion.
//
// How a posting uses it (inside its unit of work, with the document row it writes):
//     Posting::run(dm.connection, [&](int) {
//         …insert the purchase row…
//         StockRules::Movement m{StockRules::Rule::AverageCost, sl, je, jg};
//         StockRules::postByKey(dm, {txm, ppgg, dw}, m, {sl, jg, je});
//     });
//
// Restock and conversion stand on a known goods row and post on it by its rowid:
//     StockRules::postOnRow(dm, rowid, {StockRules::Rule::AtCost, -quantity});
namespace StockRules {

inline const QString Unknown = QStringLiteral("未知");

// Goods are found by code, name and unit together.
struct GoodsKey {
    QString txm, ppgg, dw;
};

// The stock columns of a goods row.
struct Stock {
    Decimal kcsl;   // quantity
    Decimal kcjg;   // unit cost
    Decimal kcje;   // value
    bool operator==(const Stock &) const = default;
};

enum class Rule {
    // The quantity moves and the value follows at the unchanged unit cost.
    AtCost,
    // The quantity and the value move by the document's; the unit cost becomes their
    // quotient (purchases and restock).
    AverageCost,
};

// What one document line does to a goods row.
struct Movement {
    Rule rule = Rule::AtCost;
    Decimal quantity;   // signed, added to kcsl
    Decimal amount;     // signed, added to kcje (average cost only)
    Decimal price;      // the document's unit price (average cost only)
};

// ---- the rules on values ----

// kcsl += quantity; kcje = kcsl × kcjg ("0.00"); kcjg kept. Quantity 0 leaves value 0.
Stock atCost(const Stock &s, const Decimal &quantity);

// kcsl += quantity and kcje += amount; then the unit cost is the value over the
// quantity ("0.00") when both are above 0 and the stock was not below 0 before. Stock
// that was below 0 and is added to takes the document's unit price as its cost. In
// every other case (the quantity reaches 0 or below, the value 0 or below) the unit
// cost stays and the value is quantity × cost ("0.00"), so no posting leaves a
// negative or meaningless unit cost, and quantity 0 always has value 0.
Stock averageCost(const Stock &s, const Decimal &quantity, const Decimal &amount, const Decimal &price);

Stock apply(const Stock &s, const Movement &m);

// ---- the rules on the goods table ----
// The postings run inside the caller's transaction (DbError without one), so that the
// document row and its stock are written together or not at all. The goods row is read
// locked to that transaction (Posting::forUpdate): its new cost and value derive from it.

// The goods row of a key: the first by id. No value when there is none.
std::optional<qint64> findGoods(DataModule &dm, const GoodsKey &key);

// The stock columns of a goods row as stored now; DbError when the row is gone.
Stock readStock(DataModule &dm, qint64 rowid);

// Appends a goods row for a key no row has, in category "未知", with the stock values
// the posting gives. One an un-audit creates is also marked ztbj "未知".
enum class Origin { Posting, Unaudit };
qint64 createGoods(DataModule &dm, const GoodsKey &key, const Stock &values, Origin origin = Origin::Posting);

struct Posted {
    qint64 rowid = 0;
    Stock stock;           // as stored after the posting
    bool created = false;  // the key had no goods row
};

// Moves the goods row of the key (the first by id); a key without a row gets one made
// with `ifMissing` (no update applied to it).
Posted postByKey(DataModule &dm, const GoodsKey &key, const Movement &m, const Stock &ifMissing,
                 Origin origin = Origin::Posting);

// Moves a known goods row, read again from the table inside the transaction (not from a
// window's copy of it). DbError when the row is gone.
Posted postOnRow(DataModule &dm, qint64 rowid, const Movement &m);

} // namespace StockRules
