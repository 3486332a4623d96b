/*
 * Applies stock movements to goods rows. atCost and averageCost are pure functions that compute a
 * row's new quantity, unit cost and value. findRow and readStock read the row with
 * Posting::forUpdate, and write applies the movement and updates sp. postByKey and postOnRow
 * refuse to run outside a transaction the caller already holds.
 */
#include "StockRules.h"
#include "data/Connection.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace StockRules {

Stock atCost(const Stock &s, const Decimal &quantity)
{
    Stock r = s;
    r.kcsl = s.kcsl + quantity;
    // The value is recomputed, not added: 10 at 2.50 moved by −4 gives 6 and 15.00.
    r.kcje = (r.kcsl * r.kcjg).round2();
    return r;
}

Stock averageCost(const Stock &s, const Decimal &quantity, const Decimal &amount, const Decimal &price)
{
    Stock r = s;
    r.kcsl = s.kcsl + quantity;
    r.kcje = s.kcje + amount;
    const Decimal zero;
    // Ten worth 20 plus ten worth 30 gives 20 worth 50, at cost 2.50.
    if (r.kcsl > zero && r.kcje > zero && !(s.kcsl < zero)) {
        r.kcjg = (r.kcje / r.kcsl).round2();
        return r;
    }
    // From −5 at cost 2 worth −10, adding 10 at price 3 skips the quotient: cost becomes 3, and
    // the value is 5 × 3 = 15.00.
    if (s.kcsl < zero && quantity > zero)
        r.kcjg = price;
    r.kcje = (r.kcsl * r.kcjg).round2();
    return r;
}

Stock apply(const Stock &s, const Movement &m)
{
    return m.rule == Rule::AverageCost ? averageCost(s, m.quantity, m.amount, m.price) : atCost(s, m.quantity);
}

namespace {
void requireTransaction(DataModule &dm)
{
    // Depth 0 means no open transaction, so the document and its stock could not roll back
    // together.
    if (dm.connection.transactionDepth() == 0)
        throw DbError(u"库存过账须在事务中进行"_s);
}

Stock write(DataModule &dm, qint64 rowid, const Stock &before, const Movement &m)
{
    const Stock after = apply(before, m);
    Statement up(dm.connection, u"UPDATE sp SET kcsl=?, kcjg=?, kcje=? WHERE rowid=?"_s);
    up.bind(1, after.kcsl).bind(2, after.kcjg).bind(3, after.kcje).bind(4, rowid).run();
    return after;
}
} // namespace

namespace {
struct Found {
    qint64 rowid;
    Stock stock;
};

std::optional<Found> findRow(DataModule &dm, const GoodsKey &key)
{
    // On a server the row stays locked to the posting: its new stock derives from this.
    Statement find(dm.connection, u"SELECT rowid, kcsl, kcjg, kcje FROM sp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id LIMIT 1"_s
                                      + Posting::forUpdate(dm.connection));
    find.bind(1, key.txm).bind(2, key.ppgg).bind(3, key.dw);
    if (!find.next())
        return std::nullopt;
    Found f{find.integer(0), {find.dec(1), find.dec(2), find.dec(3)}};
    find.reset();
    return f;
}
} // namespace

std::optional<qint64> findGoods(DataModule &dm, const GoodsKey &key)
{
    if (auto f = findRow(dm, key))
        return f->rowid;
    return std::nullopt;
}

Stock readStock(DataModule &dm, qint64 rowid)
{
    Statement read(dm.connection, u"SELECT kcsl, kcjg, kcje FROM sp WHERE rowid=?"_s + Posting::forUpdate(dm.connection));
    read.bind(1, rowid);
    if (!read.next())
        throw DbError(u"商品资料不存在（%1）"_s.arg(rowid));
    Stock s{read.dec(0), read.dec(1), read.dec(2)};
    read.reset();
    return s;
}

qint64 createGoods(DataModule &dm, const GoodsKey &key, const Stock &values, Origin origin)
{
    requireTransaction(dm);
    Statement in(dm.connection, u"INSERT INTO sp (lb, ztbj, txm, ppgg, dw, kcjg, kcsl, kcje) VALUES (?,?,?,?,?,?,?,?)"_s);
    in.bind(1, Unknown);
    // Only a row an un-audit creates gets ztbj; the others store null.
    if (origin == Origin::Unaudit)
        in.bind(2, Unknown);
    else
        in.bindNull(2);
    in.bind(3, key.txm).bind(4, key.ppgg).bind(5, key.dw);
    in.bind(6, values.kcjg).bind(7, values.kcsl).bind(8, values.kcje).run();
    return dm.connection.lastInsertRowid();
}

Posted postByKey(DataModule &dm, const GoodsKey &key, const Movement &m, const Stock &ifMissing, Origin origin)
{
    requireTransaction(dm);
    if (auto f = findRow(dm, key))
        return {f->rowid, write(dm, f->rowid, f->stock, m), false};
    // A created row holds ifMissing as given; m is not applied to it.
    return {createGoods(dm, key, ifMissing, origin), ifMissing, true};
}

Posted postOnRow(DataModule &dm, qint64 rowid, const Movement &m)
{
    requireTransaction(dm);
    // readStock throws DbError when the row is gone, before any write.
    return {rowid, write(dm, rowid, readStock(dm, rowid), m), false};
}

} // namespace StockRules
