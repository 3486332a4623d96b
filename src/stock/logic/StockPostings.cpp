/*
 * Writes stock documents and their postings: purchase, stock-in and stock-out lines, restock,
 * conversion and bulk zeroing of goods rows. Each entry point runs inside Posting::run, so the
 * document row and the goods-row update commit or roll back together. A Kind picks the table and
 * the party column. movementOf turns a line into a signed StockRules::Movement, and post hands it
 * to postByKey, which builds a goods row from the line when the key has none. Modify and unaudit
 * first read the stored row locked and decide by its shbj flag.
 */
#include "StockPostings.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include <optional>

using namespace Qt::StringLiterals;
using StockRules::GoodsKey;
using StockRules::Movement;
using StockRules::Posted;
using StockRules::Rule;
using StockRules::Stock;

namespace StockPostings {

QString tableOf(Kind k)
{
    // Any Kind other than Purchase and StockIn, StockOut included, falls through to ckfx.
    switch (k) {
    case Kind::Purchase:
        return u"cgfx"_s;
    case Kind::StockIn:
        return u"rkfx"_s;
    case Kind::StockOut:
        break;
    }
    return u"ckfx"_s;
}

QString partyColumn(Kind k) { return k == Kind::Purchase ? u"ghs"_s : u"lx"_s; }

Dataset *listOf(DataModule &dm, Kind k)
{
    switch (k) {
    case Kind::Purchase:
        return dm.purchases;
    case Kind::StockIn:
        return dm.stockIns;
    case Kind::StockOut:
        break;
    }
    return dm.stockOuts;
}

Movement movementOf(Kind k, const Line &l, bool reverse)
{
    // The sign flips once for a stock-out and once more for an un-audit. A stock-out of 5 moves
    // −5, and un-auditing it moves +5. Un-auditing a purchase of 5 worth 20 moves −5 and −20.
    const bool down = (k == Kind::StockOut) != reverse;
    const Decimal q = down ? -l.sl : l.sl;
    if (k == Kind::Purchase)
        return {Rule::AverageCost, q, down ? -l.je : l.je, l.jg};
    return {Rule::AtCost, q, down ? -l.je : l.je, l.jg};
}

namespace {
QString dateText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }

// The goods row a key has no row for starts from the document: its quantity, price and
// amount, with the movement's sign.
Stock missingStock(const Movement &m, const Line &l) { return {m.quantity, l.jg, m.amount}; }

// The document's columns after shbj, in the table's order.
QString columnsOf(Kind k) { return u"rq,%1,jsr,txm,ppgg,dw,jg,sl,je,bz"_s.arg(partyColumn(k)); }

void bindLine(Statement &st, int from, const Line &l)
{
    st.bind(from, dateText(l.rq)).bind(from + 1, l.party).bind(from + 2, l.jsr);
    st.bind(from + 3, l.key.txm).bind(from + 4, l.key.ppgg).bind(from + 5, l.key.dw);
    st.bind(from + 6, l.jg).bind(from + 7, l.sl).bind(from + 8, l.je).bind(from + 9, l.bz);
}

qint64 insertDocument(DataModule &dm, Kind k, const Line &l)
{
    // Eleven placeholders: the flag, then the ten columns that bindLine fills from index 2.
    Statement in(dm.connection, u"INSERT INTO %1 (shbj,%2) VALUES (?,?,?,?,?,?,?,?,?,?,?)"_s.arg(tableOf(k), columnsOf(k)));
    in.bind(1, Audited);
    bindLine(in, 2, l);
    in.run();
    return dm.connection.lastInsertRowid();
}

// The stored document, locked to the posting: its flag decides what may happen to it.
struct Stored {
    QString shbj;
    Line line;
};
// Reads only the flag and what a posting needs (key, price, quantity, amount); DbError when the
// row is gone.
Stored stored(DataModule &dm, Kind k, qint64 rowid)
{
    Statement s(dm.connection, u"SELECT shbj, txm, ppgg, dw, jg, sl, je FROM %1 WHERE rowid=?"_s.arg(tableOf(k))
                                   + Posting::forUpdate(dm.connection));
    s.bind(1, rowid);
    if (!s.next())
        throw DbError(u"单据不存在！"_s);
    Stored d;
    d.shbj = s.text(0);
    d.line.key = {s.text(1), s.text(2), s.text(3)};
    d.line.jg = s.dec(4);
    d.line.sl = s.dec(5);
    d.line.je = s.dec(6);
    s.reset();
    return d;
}

Posted post(DataModule &dm, Kind k, const Line &l, bool reverse)
{
    const Movement m = movementOf(k, l, reverse);
    // An un-audit that finds the key gone creates the row with Origin::Unaudit, which createGoods
    // marks in ztbj.
    return StockRules::postByKey(dm, l.key, m, missingStock(m, l),
                                 reverse ? StockRules::Origin::Unaudit : StockRules::Origin::Posting);
}
} // namespace

Saved add(DataModule &dm, Kind k, const Line &l)
{
    Saved saved;
    Posting::run(dm.connection, [&](int) {
        saved.document = insertDocument(dm, k, l);
        // Assigning through the base keeps the saved.document set just above.
        static_cast<Posted &>(saved) = post(dm, k, l, false);
    });
    return saved;
}

Posted modify(DataModule &dm, Kind k, qint64 rowid, const Line &l)
{
    Posted p;
    Posting::run(dm.connection, [&](int) {
        // Only an unaudited row may be rewritten, so its earlier posting has already been reversed
        // and the new one is not counted twice.
        if (stored(dm, k, rowid).shbj != NotAudited)
            throw DbError(u"审核数据不可修改，请先反审！"_s);
        Statement up(dm.connection, u"UPDATE %1 SET shbj=?, rq=?, %2=?, jsr=?, txm=?, ppgg=?, dw=?, jg=?, sl=?, je=?, bz=? "
                                    u"WHERE rowid=?"_s.arg(tableOf(k), partyColumn(k)));
        up.bind(1, Audited);
        bindLine(up, 2, l);
        up.bind(12, rowid).run();
        p = post(dm, k, l, false);
    });
    return p;
}

Unaudit unaudit(DataModule &dm, Kind k, qint64 rowid)
{
    Unaudit u = Unaudit::Done;
    Posting::run(dm.connection, [&](int) {
        // The reversal uses the stored values, not the window's, so it undoes exactly what was
        // posted; an already unaudited row writes nothing.
        const Stored d = stored(dm, k, rowid);
        if (d.shbj == NotAudited) {
            u = Unaudit::AlreadyUnaudited;
            return;
        }
        u = Unaudit::Done;
        post(dm, k, d.line, true);
        Statement flag(dm.connection, u"UPDATE %1 SET shbj=? WHERE rowid=?"_s.arg(tableOf(k)));
        flag.bind(1, NotAudited).bind(2, rowid).run();
    });
    return u;
}

namespace {
GoodsKey storedKey(DataModule &dm, qint64 rowid)
{
    Statement s(dm.connection, u"SELECT txm, ppgg, dw FROM sp WHERE rowid=?"_s);
    s.bind(1, rowid);
    if (!s.next())
        throw DbError(u"商品资料不存在（%1）"_s.arg(rowid));
    GoodsKey k{s.text(0), s.text(1), s.text(2)};
    s.reset();
    return k;
}
} // namespace

Saved restock(DataModule &dm, qint64 goodsRowid, const Restock &r)
{
    Saved saved;
    Posting::run(dm.connection, [&](int) {
        Line l;
        l.rq = r.rq;
        l.party = r.ghs;
        l.jsr = r.jsr;
        l.key = storedKey(dm, goodsRowid);
        l.jg = r.jg;
        l.sl = r.sl;
        // The amount is derived here: price 3.50 × quantity 3 gives 10.50.
        l.je = (r.jg * r.sl).round2();
        l.bz = u"补货"_s;
        saved.document = insertDocument(dm, Kind::Purchase, l);
        // Posts on the given row by rowid rather than finding it again by key, so a duplicate key
        // cannot redirect it; its stock is read again inside the transaction.
        static_cast<Posted &>(saved) = StockRules::postOnRow(dm, goodsRowid, movementOf(Kind::Purchase, l));
    });
    return saved;
}

Posted convert(DataModule &dm, const Conversion &c)
{
    Posted p;
    Posting::run(dm.connection, [&](int) {
        // The source keeps its unit cost, and its value follows the new quantity.
        StockRules::postOnRow(dm, c.source, {Rule::AtCost, -c.quantity});
        // A missing target is created holding targetQuantity with cost and value 0; only the
        // target's posting is returned.
        p = StockRules::postByKey(dm, c.target, {Rule::AtCost, c.targetQuantity}, {c.targetQuantity, Decimal(), Decimal()});
    });
    return p;
}

int zero(DataModule &dm, const QList<qint64> &rowids, const std::function<void(int, int)> &progress)
{
    const int n = int(rowids.size());
    Posting::run(dm.connection, [&](int) {
        // Rows go by rowid in batches, one statement per batch.
        constexpr int Batch = 250;
        auto statement = [](int size) {
            QStringList marks(size, u"?"_s);
            return u"UPDATE sp SET kcsl=0, kcje=0 WHERE rowid IN (%1)"_s.arg(marks.join(u','));
        };
        // The full-size statement is prepared once and reused; only a shorter last batch gets its
        // own.
        Statement full(dm.connection, statement(Batch));
        for (int from = 0; from < n; from += Batch) {
            // With 600 rowids the batches are 250, 250 and 100, and progress is told 250, 500 and
            // 600 of 600. With none, nothing is updated.
            const int size = std::min(Batch, n - from);
            std::optional<Statement> rest;
            Statement *up = &full;
            if (size < Batch)
                up = &rest.emplace(dm.connection, statement(size));
            for (int i = 0; i < size; ++i)
                up->bind(i + 1, rowids[from + i]);
            up->run();
            if (progress)
                progress(from + size, n);
        }
    });
    // This is the count of rowids given, including duplicates and rows no longer present.
    return n;
}

} // namespace StockPostings
