#include "StockPostings.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include "data/DataModule.h"
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using StockRules::GoodsKey;
using StockRules::Movement;
using StockRules::Posted;
using StockRules::Rule;
using StockRules::Stock;

namespace StockPostings {

QString tableOf(Kind k)
{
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
    const bool down = (k == Kind::StockOut) != reverse;
    const Decimal q = down ? -l.sl : l.sl;
    if (k == Kind::Purchase)
        return {Rule::AverageCost, q, down ? -l.je : l.je, l.jg};
    return {Rule::AtCost, q, down ? -l.je : l.je, l.jg};
}

namespace {
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }
QString dateText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }

// The goods row a key has no row for starts from the document: its quantity, price and
// amount, with the movement's sign.
Stock missingStock(const Movement &m, const Line &l) { return {m.quantity, l.jg, m.amount}; }

QStringList keySql(const GoodsKey &k)
{
    return {u"SELECT * FROM sp"_s, u"where txm="_s + Sql::q(k.txm), u"and ppgg="_s + Sql::q(k.ppgg),
            u"and dw="_s + Sql::q(k.dw)};
}

// Fields of a document row, in the table's column order.
QList<QPair<QString, QVariant>> fieldsOf(Kind k, const QString &shbj, const Line &l)
{
    return {{u"shbj"_s, shbj},      {u"rq"_s, dateText(l.rq)}, {partyColumn(k), l.party},
            {u"jsr"_s, l.jsr},      {u"txm"_s, l.key.txm},     {u"ppgg"_s, l.key.ppgg},
            {u"dw"_s, l.key.dw},    {u"jg"_s, dec(l.jg)},      {u"sl"_s, dec(l.sl)},
            {u"je"_s, dec(l.je)},   {u"bz"_s, l.bz}};
}

void writeFields(Dataset *ds, const QList<QPair<QString, QVariant>> &fields)
{
    for (const auto &[name, value] : fields)
        ds->setField(name, value);
    ds->post();
}

// A document row appended to the shared dataset showing that table, or straight into
// the table when no list shows it.
void appendRow(DataModule &dm, Dataset *ds, const QString &table, const QList<QPair<QString, QVariant>> &fields)
{
    if (ds->isOpen() && ds->tableName().compare(table, Qt::CaseInsensitive) == 0) {
        ds->append();
        writeFields(ds, fields);
        return;
    }
    QStringList names, marks;
    for (const auto &f : fields) {
        names << f.first;
        marks << u"?"_s;
    }
    Statement in(dm.connection, u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, names.join(u','), marks.join(u',')));
    for (int i = 0; i < fields.size(); ++i)
        in.bind(i + 1, fields[i].second);
    in.run();
}

// Drops the edit buffers a failed posting left, so the windows show what is stored
// (the transaction's rollback rereads the datasets that wrote).
template <class F>
auto allOrNothing(DataModule &dm, std::initializer_list<Dataset *> datasets, F work)
{
    try {
        Transaction tx(dm.connection);
        auto result = work();
        tx.commit();
        return result;
    } catch (...) {
        for (Dataset *ds : datasets)
            if (ds->state() != Dataset::Browse && ds->isOpen())
                ds->cancel();
        throw;
    }
}

QString storedFlag(DataModule &dm, Kind k, qint64 rowid)
{
    Statement s(dm.connection, u"SELECT shbj FROM %1 WHERE rowid=?"_s.arg(tableOf(k)));
    s.bind(1, rowid);
    if (!s.next())
        throw DbError(u"单据不存在！"_s);
    const QString flag = s.text(0);
    s.reset();
    return flag;
}

Line storedLine(DataModule &dm, Kind k, qint64 rowid)
{
    Statement s(dm.connection, u"SELECT txm, ppgg, dw, jg, sl, je FROM %1 WHERE rowid=?"_s.arg(tableOf(k)));
    s.bind(1, rowid);
    if (!s.next())
        throw DbError(u"单据不存在！"_s);
    Line l;
    l.key = {s.text(0), s.text(1), s.text(2)};
    l.jg = s.dec(3);
    l.sl = s.dec(4);
    l.je = s.dec(5);
    s.reset();
    return l;
}

Posted post(DataModule &dm, Kind k, const Line &l, bool reverse)
{
    const Movement m = movementOf(k, l, reverse);
    return StockRules::postByKey(dm, l.key, m, missingStock(m, l),
                                 reverse ? StockRules::Origin::Unaudit : StockRules::Origin::Posting);
}
} // namespace

Posted add(DataModule &dm, Kind k, const Line &l)
{
    Dataset *ds = listOf(dm, k);
    const Posted p = allOrNothing(dm, {ds}, [&] {
        appendRow(dm, ds, tableOf(k), fieldsOf(k, Audited, l));
        return post(dm, k, l, false);
    });
    dm.stockView->reopen(keySql(l.key));
    return p;
}

Posted modify(DataModule &dm, Kind k, const Line &l)
{
    Dataset *ds = listOf(dm, k);
    const Posted p = allOrNothing(dm, {ds}, [&] {
        if (storedFlag(dm, k, ds->currentRowid()) != NotAudited)
            throw DbError(u"审核数据不可修改，请先反审！"_s);
        ds->edit();
        writeFields(ds, fieldsOf(k, Audited, l));
        return post(dm, k, l, false);
    });
    dm.stockView->reopen(keySql(l.key));
    return p;
}

Unaudit unaudit(DataModule &dm, Kind k)
{
    Dataset *ds = listOf(dm, k);
    GoodsKey key;
    const Unaudit u = allOrNothing(dm, {ds}, [&] {
        const qint64 rowid = ds->currentRowid();
        if (storedFlag(dm, k, rowid) == NotAudited)
            return Unaudit::AlreadyUnaudited;
        const Line l = storedLine(dm, k, rowid);
        key = l.key;
        post(dm, k, l, true);
        ds->edit();
        ds->setField(u"shbj"_s, NotAudited);
        ds->post();
        return Unaudit::Done;
    });
    if (u == Unaudit::Done)
        dm.stockView->reopen(keySql(key));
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

// The stock dataset's row shows the stock as stored, when that row is its current one
// (the restocked row of the stock view).
void showStock(Dataset *ds, qint64 rowid, const Stock &s)
{
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRowid() != rowid)
        return;
    ds->edit();
    ds->setField(u"kcsl"_s, dec(s.kcsl));
    ds->setField(u"kcjg"_s, dec(s.kcjg));
    ds->setField(u"kcje"_s, dec(s.kcje));
    ds->post();
}
} // namespace

Posted restock(DataModule &dm, qint64 goodsRowid, const Restock &r)
{
    Dataset *list = dm.purchases;
    Dataset *goods = dm.stockView;
    return allOrNothing(dm, {list, goods}, [&] {
        Line l;
        l.rq = r.rq;
        l.party = r.ghs;
        l.jsr = r.jsr;
        l.key = storedKey(dm, goodsRowid);
        l.jg = r.jg;
        l.sl = r.sl;
        l.je = (r.jg * r.sl).round2();
        l.bz = u"补货"_s;
        appendRow(dm, list, u"cgfx"_s, fieldsOf(Kind::Purchase, Audited, l));
        const Posted p = StockRules::postOnRow(dm, goodsRowid, movementOf(Kind::Purchase, l));
        showStock(goods, goodsRowid, p.stock);
        return p;
    });
}

Posted convert(DataModule &dm, const Conversion &c)
{
    const Posted p = allOrNothing(dm, {dm.stockView}, [&] {
        StockRules::postOnRow(dm, c.source, {Rule::AtCost, -c.quantity});
        return StockRules::postByKey(dm, c.target, {Rule::AtCost, c.targetQuantity},
                                     {c.targetQuantity, Decimal(), Decimal()});
    });
    dm.stockView->reopen(keySql(c.target));
    return p;
}

int zero(DataModule &dm, Dataset *goods, const std::function<void(int, int)> &progress)
{
    const int n = goods->recordCount();
    const int at = goods->currentIndex();
    std::vector<qint64> rowids;
    rowids.reserve(size_t(n));
    goods->disableControls();
    try {
        for (int r = 0; r < n; ++r) {
            goods->setCurrentIndex(r);
            rowids.push_back(goods->currentRowid());
        }
        // Back on the row the operator was on, so the reread below stays near the top.
        goods->setCurrentIndex(at);
        allOrNothing(dm, {}, [&] {
            // Rows go by rowid in batches, one statement per batch.
            constexpr int Batch = 250;
            auto statement = [](int size) {
                QStringList marks(size, u"?"_s);
                return u"UPDATE sp SET kcsl=0, kcje=0 WHERE rowid IN (%1)"_s.arg(marks.join(u','));
            };
            Statement full(dm.connection, statement(Batch));
            for (int from = 0; from < n; from += Batch) {
                const int size = std::min(Batch, n - from);
                std::optional<Statement> rest;
                Statement *up = &full;
                if (size < Batch)
                    up = &rest.emplace(dm.connection, statement(size));
                for (int i = 0; i < size; ++i)
                    up->bind(i + 1, rowids[size_t(from + i)]);
                up->run();
                if (progress)
                    progress(from + size, n);
            }
            return 0;
        });
        goods->refresh();
    } catch (...) {
        goods->enableControls();
        throw;
    }
    goods->enableControls();
    return n;
}

} // namespace StockPostings
