#include "SalesBill.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Posting.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "stock/logic/StockRules.h"
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace SalesBill {

namespace {
QString dayText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }

QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

// The header dataset positioned for saving: in new mode open on xsglz (for the append),
// in modify mode standing on the bill being modified, found again by its number when
// another window has moved or reopened the shared dataset meanwhile.
Dataset *headerDataset(DataModule &dm, Mode mode, const Header &h, const QDate &today)
{
    Dataset *z = dm.salesBills;
    const bool onTable = z->isOpen() && z->tableName().compare(u"xsglz"_s, Qt::CaseInsensitive) == 0;
    if (mode == Mode::New) {
        if (!onTable)
            z->reopen(QStringList{u"SELECT * FROM xsglz"_s, u"where kdrq="_s + Sql::q(dayText(today)),
                                  u"order by dh"_s});
        return z;
    }
    if (onTable && z->text(u"dh"_s) == h.dh)
        return z;
    if (!(onTable && z->locate(u"dh"_s, h.dh)))
        z->reopen(QStringList{u"SELECT * FROM xsglz"_s, u"where dh="_s + Sql::q(h.dh), u"order by id"_s});
    if (z->isEmpty())
        throw DbError(u"找不到单据 %1"_s.arg(h.dh));
    return z;
}

void writeHeader(DataModule &dm, Mode mode, const Header &h, const QDate &today, const QString &audit)
{
    Dataset *z = headerDataset(dm, mode, h, today);
    if (mode == Mode::New) {
        z->append();
        z->setField(u"dh"_s, h.dh);
        z->setField(u"kdrq"_s, dayText(today));
    } else {
        z->edit();
    }
    z->setField(u"shbj"_s, audit);
    z->setField(u"zhidan"_s, h.zhidan);
    z->setField(u"rq"_s, dayText(h.rq));
    z->setField(u"jsr"_s, h.jsr);
    z->setField(u"hybm"_s, h.hybm);
    z->setField(u"hymc"_s, h.hymc);
    z->setField(u"bcjf"_s, dec(h.bcjf));
    z->setField(u"bz"_s, h.bz);
    z->setField(u"hjsl"_s, dec(h.hjsl));
    z->setField(u"hjje"_s, dec(h.hjje));
    z->post();
}

void commitMarks(Connection &c, Mode mode)
{
    c.exec(u"update xsglc set bj='yz' where bj='dz'"_s + Posting::ownLines(c));
    if (mode == Mode::Modify)
        c.exec(u"delete from xsglc where bj='ds'"_s + Posting::ownLines(c));
}

// The datasets a posting writes through, back to browsing before it runs again: a write
// the server refused leaves its row unposted.
void cancelEdits(DataModule &dm)
{
    for (Dataset *d : {dm.salesBills, dm.salesDetails, dm.receivables, dm.members, dm.billLines, dm.goods, dm.stockView})
        d->cancel();
}

// The bill's number, free when the posting writes its header. On a server another counter
// may have taken the number shown meanwhile: the next free one of the day is taken
// instead and this counter's pending lines follow it. The unique index on the numbers
// turns a race for the same one into a duplicate, and the posting runs again.
QString takeNumber(DataModule &dm, Mode mode, const QString &dh, const QDate &today)
{
    Connection &c = dm.connection;
    if (mode != Mode::New || !Posting::shared(c))
        return dh;
    QString number = dh;
    // The number shown, when it is free and no other counter's posting holds it (one round
    // trip); else the next one after the day's last.
    if (Posting::claimNumber(c, number, u"xsglz"_s))
        return number;
    Statement last(c, u"SELECT max(dh) FROM xsglz WHERE kdrq=?"_s);
    last.bind(1, dayText(today));
    const int e = last.next() ? sequenceOf(last.text(0)) : 0;
    last.reset();
    number = numberFor(today, std::max(e, sequenceOf(dh)) + 1);
    // A number another counter's posting holds right now is passed over.
    for (int tries = 0; !Posting::claimNumber(c, number, u"xsglz"_s); ++tries) {
        if (sequenceOf(number) >= 9999 || tries > 200)
            throw DbError(TooManyBills);
        number = numberFor(today, sequenceOf(number) + 1);
    }
    if (sequenceOf(number) > 9999)
        throw DbError(TooManyBills);
    if (number != dh) {
        Statement move(c, u"UPDATE xsglc SET dh=? WHERE dh=? AND bj='dz'"_s + Posting::ownLines(c));
        move.bind(1, number).bind(2, dh).run();
    }
    return number;
}

// On a server, the goods rows of the bill's lines locked at once, in one order for every
// counter (by id), so that two bills over the same goods never wait for each other
// in a circle; the stock posting then finds them locked to it.
void lockGoods(DataModule &dm, const Dataset &lines)
{
    Connection &c = dm.connection;
    if (!Posting::shared(c))
        return;
    const int fTxm = lines.fieldIndex(u"txm"_s), fPpgg = lines.fieldIndex(u"ppgg"_s), fDw = lines.fieldIndex(u"dw"_s);
    std::set<std::tuple<QString, QString, QString>> keys;
    for (int r = 0; r < lines.recordCount(); ++r)
        keys.emplace(Dataset::toText(lines.valueAt(r, fTxm)), Dataset::toText(lines.valueAt(r, fPpgg)),
                     Dataset::toText(lines.valueAt(r, fDw)));
    if (keys.empty())
        return;
    // One statement for all (one round trip); its rows are locked in the order of their ids.
    QStringList any;
    for (size_t i = 0; i < keys.size(); ++i)
        any << u"(txm=? AND ppgg=? AND dw=?)"_s;
    Statement lock(c, u"SELECT id FROM sp WHERE "_s + any.join(u" OR "_s) + u" ORDER BY id"_s + Posting::forUpdate(c));
    int at = 1;
    for (const auto &[txm, ppgg, dw] : keys) {
        lock.bind(at, txm).bind(at + 1, ppgg).bind(at + 2, dw);
        at += 3;
    }
    while (lock.next()) {}
}

// Appends a row to a table through its shared dataset when that is open on the table
// (the windows bound to it then show the row), otherwise straight to the table.
void appendRow(Connection &c, Dataset *ds, const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    if (ds->isOpen() && ds->tableName().compare(table, Qt::CaseInsensitive) == 0) {
        ds->append();
        for (const auto &v : values)
            if (ds->hasField(v.first))
                ds->setField(v.first, v.second);
        ds->post();
        return;
    }
    QStringList cols, marks;
    for (const auto &v : values) {
        cols << v.first;
        marks << u"?"_s;
    }
    const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, cols.join(u','), marks.join(u','));
    Statement in(c, sql);
    for (int i = 0; i < values.size(); ++i)
        in.bind(i + 1, values[i].second);
    in.run();
}

// A sale takes the quantity out at the goods' unit cost; goods no longer under the line's
// key come back in "未知" with the line's cost and a negative stock.
void postStock(DataModule &dm, const QString &txm, const QString &ppgg, const QString &dw, const Decimal &quantityOut,
               const Decimal &cost)
{
    const Decimal kcsl = -quantityOut;
    StockRules::postByKey(dm, {txm, ppgg, dw}, {StockRules::Rule::AtCost, kcsl},
                          {kcsl, cost, (cost * kcsl).round2()});
}

// The bill's totals with one line as it will be (replacing row `skip`, or added when
// skip is -1); throws DecimalError when they leave the range.
void checkTotals(const Dataset &lines, int skip, Totals t)
{
    if (!lines.isOpen())
        return;
    const int sl = lines.fieldIndex(u"sl"_s), je = lines.fieldIndex(u"je"_s), jf = lines.fieldIndex(u"bcjf"_s);
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (r == skip)
            continue;
        t.quantity += Dataset::toDecimal(lines.valueAt(r, sl));
        t.amount += Dataset::toDecimal(lines.valueAt(r, je));
        t.points += Dataset::toDecimal(lines.valueAt(r, jf));
    }
}

QStringList goodsKeySql(const QString &txm, const QString &ppgg, const QString &dw)
{
    return {u"SELECT * FROM sp"_s, u"where txm="_s + Sql::q(txm), u"and ppgg="_s + Sql::q(ppgg),
            u"and dw="_s + Sql::q(dw)};
}
} // namespace

void showStockOf(DataModule &dm, const QString &txm, const QString &ppgg, const QString &dw)
{
    dm.stockView->reopen(goodsKeySql(txm, ppgg, dw));
}

// ---------------------------------------------------------------- numbers

QString numberFor(const QDate &day, int sequence)
{
    return u"XS"_s + day.toString(u"yyyyMMdd"_s) + u"%1"_s.arg(sequence, 4, 10, QChar(u'0'));
}

int sequenceOf(const QString &dh)
{
    bool ok = false;
    int e = dh.mid(10, 4).toInt(&ok);
    return ok ? e : 0;
}

std::optional<QString> firstNumber(DataModule &dm, const QDate &today)
{
    Dataset *z = dm.salesBills;
    z->reopen(QStringList{u"SELECT * FROM xsglz"_s, u"where kdrq="_s + Sql::q(dayText(today)), u"order by dh"_s});
    if (z->isEmpty())
        return numberFor(today, 1);
    z->disableControls();
    z->last();
    const int e = sequenceOf(z->text(u"dh"_s));
    z->enableControls();
    if (e >= 9999)
        return std::nullopt;
    return numberFor(today, e + 1);
}

std::optional<QString> nextNumber(DataModule &dm, const QString &saved, const QDate &today)
{
    if (saved.mid(2, 8) != today.toString(u"yyyyMMdd"_s))
        return firstNumber(dm, today);
    const int e = sequenceOf(saved);
    if (e >= 9999)
        return std::nullopt;
    return numberFor(today, e + 1);
}

// ---------------------------------------------------------------- pricing

Decimal unitPrice(const Decimal &listPrice, const Decimal &discount, const QString &discountFlag)
{
    if (discountFlag == Discountable)
        return (listPrice * discount).round2();
    return listPrice;
}

Decimal lineAmount(const Decimal &quantity, const Decimal &price) { return (quantity * price).round2(); }

Decimal linePoints(const Decimal &amount, const Decimal &pointsBase, const QString &memberLevel)
{
    if (memberLevel == WalkInLevel)
        return Decimal();
    return (amount * pointsBase).round2();
}

// ---------------------------------------------------------------- lookups

Member lookupMember(DataModule &dm, const QString &card)
{
    Member m;
    const auto k = Lookup::member(dm.connection, card);
    if (!k)
        return m;
    m.found = true;
    m.bm = k->bm;
    m.mc = k->mc;
    m.ztbj = k->ztbj;
    m.dj = k->dj;
    m.zk = k->zk;
    m.zjf = k->zjf;
    m.dhdz = k->lxdz + k->lxdh;
    return m;
}

Goods goodsOf(const Dataset &sp)
{
    Goods g;
    if (sp.currentIndex() < 0)
        return g;
    g.found = true;
    g.txm = sp.text(u"txm"_s);
    g.ppgg = sp.text(u"ppgg"_s);
    g.dw = sp.text(u"dw"_s);
    g.zkbj = sp.text(u"ztbj"_s);
    g.yjg = sp.dec(u"xj"_s);
    g.cbjg = sp.dec(u"kcjg"_s);
    g.jfjs = sp.dec(u"jfjs"_s);
    return g;
}

Goods lookupGoods(DataModule &dm, const QString &code)
{
    const auto sp = Lookup::goods(dm.connection, code);
    if (!sp)
        return {};
    return {true, sp->txm, sp->ppgg, sp->dw, sp->ztbj, sp->xj, sp->kcjg, sp->jfjs};
}

// ---------------------------------------------------------------- lines

Totals totals(const Dataset &lines)
{
    Totals t;
    if (!lines.isOpen())
        return t;
    const int sl = lines.fieldIndex(u"sl"_s), je = lines.fieldIndex(u"je"_s), jf = lines.fieldIndex(u"bcjf"_s);
    for (int r = 0; r < lines.recordCount(); ++r) {
        t.quantity += Dataset::toDecimal(lines.valueAt(r, sl));
        t.amount += Dataset::toDecimal(lines.valueAt(r, je));
        t.points += Dataset::toDecimal(lines.valueAt(r, jf));
    }
    return t;
}

void appendLine(DataModule &dm, const QString &dh, const Goods &g, const Decimal &discount, const QString &memberLevel)
{
    Dataset *c = dm.billLines;
    const Decimal jg = unitPrice(g.yjg, discount, g.zkbj);
    const Decimal maoli = jg - g.cbjg;
    const Decimal points = linePoints(jg, g.jfjs, memberLevel);
    checkTotals(*c, -1, {Decimal(1), jg, points});
    // On a server a line whose saving failed (the connection lost) is dropped, not saved
    // with the next one.
    if (Posting::shared(dm.connection))
        c->cancel();
    c->append();
    c->setField(u"dh"_s, dh);
    c->setField(u"bj"_s, u"dz"_s);
    c->setField(u"txm"_s, g.txm);
    c->setField(u"ppgg"_s, g.ppgg);
    c->setField(u"dw"_s, g.dw);
    c->setField(u"zkbj"_s, g.zkbj);
    c->setField(u"sl"_s, dec(Decimal(1)));
    c->setField(u"yjg"_s, dec(g.yjg));
    c->setField(u"zk"_s, dec(discount));
    c->setField(u"jg"_s, dec(jg));
    c->setField(u"je"_s, dec(jg));
    c->setField(u"jfjs"_s, dec(g.jfjs));
    c->setField(u"bcjf"_s, dec(points));
    c->setField(u"cbjg"_s, dec(g.cbjg));
    c->setField(u"cbje"_s, dec(g.cbjg));
    c->setField(u"maoli"_s, dec(maoli));
    c->post();
}

void repriceLines(DataModule &dm, const Decimal &discount, const QString &memberLevel)
{
    Dataset *c = dm.billLines;
    if (!c->isOpen() || c->isEmpty())
        return;
    const int keep = c->currentIndex();
    c->disableControls();
    try {
        Transaction tx(dm.connection);
        for (int r = 0; r < c->recordCount(); ++r) {
            c->setCurrentIndex(r);
            const Decimal jg = unitPrice(c->dec(u"yjg"_s), discount, c->text(u"zkbj"_s));
            const Decimal je = lineAmount(c->dec(u"sl"_s), jg);
            c->setField(u"zk"_s, dec(discount));
            c->setField(u"jg"_s, dec(jg));
            c->setField(u"je"_s, dec(je));
            c->setField(u"bcjf"_s, dec(linePoints(je, c->dec(u"jfjs"_s), memberLevel)));
            c->setField(u"maoli"_s, dec(je - c->dec(u"cbje"_s)));
            c->post();
        }
        tx.commit();
        c->setCurrentIndex(keep);
    } catch (...) {
        c->enableControls();
        throw;
    }
    c->enableControls();
}

void changeLine(DataModule &dm, const Decimal &quantity, const Decimal &price, const Decimal &amount,
                const QString &memberLevel)
{
    Dataset *c = dm.billLines;
    // Every value the line and the bill will hold is worked out first: one beyond the
    // amounts' range throws here, before the line is touched.
    const Decimal cbje = (c->dec(u"cbjg"_s) * quantity).round2();
    const Decimal maoli = amount - cbje;
    const Decimal points = linePoints(amount, c->dec(u"jfjs"_s), memberLevel);
    checkTotals(*c, c->currentIndex(), {quantity, amount, points});
    c->edit();
    c->setField(u"sl"_s, dec(quantity));
    c->setField(u"jg"_s, dec(price));
    c->setField(u"je"_s, dec(amount));
    c->setField(u"cbje"_s, dec(cbje));
    c->setField(u"maoli"_s, dec(maoli));
    c->setField(u"bcjf"_s, dec(points));
    c->post();
}

void deleteLine(DataModule &dm, Mode mode, const QString &dh)
{
    Dataset *c = dm.billLines;
    if (mode == Mode::New) {
        c->deleteCurrent();
        return;
    }
    c->setField(u"bj"_s, u"ds"_s);
    if (Posting::shared(dm.connection) && c->hasField(Posting::counterColumn()))   // marked by this counter
        c->setField(Posting::counterColumn(), Posting::counterName(dm.connection));
    c->post();
    c->reopen(QStringList{u"SELECT * FROM xsglc"_s, u"where dh="_s + Sql::q(dh), u"and bj<>'ds'"_s,
                          u"order by id"_s});
}

void openNewLines(DataModule &dm, const QString &dh)
{
    QStringList sql{u"SELECT * FROM xsglc"_s, u"where dh="_s + Sql::q(dh), u"and bj='dz'"_s, u"order by id"_s};
    if (Posting::shared(dm.connection))
        sql.insert(3, Posting::ownLines(dm.connection).trimmed());
    dm.billLines->reopen(sql);
}

void openHeldLines(DataModule &dm, const QString &dh)
{
    dm.billLines->reopen(QStringList{u"SELECT * FROM xsglc"_s, u"where dh="_s + Sql::q(dh), u"and bj='yz'"_s,
                                  u"order by id"_s});
}

QStringList billLinesSql(const QString &dh)
{
    return {u"SELECT * FROM xsglc"_s, u"where dh="_s + Sql::q(dh), u"and bj<>'ds'"_s, u"order by id"_s};
}

void openBillLines(DataModule &dm, const QString &dh)
{
    QStringList sql = billLinesSql(dh);
    // On a server the pending lines of the same number at another counter are not this bill's.
    if (Posting::shared(dm.connection))
        sql.insert(3, Posting::notOthersPending(dm.connection).trimmed());
    dm.billLines->reopen(sql);
}

bool showsBillLines(const Dataset &lines, const QString &dh)
{
    if (!lines.isOpen())
        return false;
    const QStringList sql = lines.sqlLines();
    // The counter's own statements: new lines, held lines, or both without the deleted.
    return sql.size() >= 3 && sql[0] == u"SELECT * FROM xsglc"_s && sql[1] == u"where dh="_s + Sql::q(dh)
        && (sql[2] == u"and bj='dz'"_s || sql[2] == u"and bj='yz'"_s || sql[2] == u"and bj<>'ds'"_s);
}

void settlePending(DataModule &dm)
{
    Transaction tx(dm.connection);
    dm.connection.exec(u"delete from xsglc where bj='dz'"_s + Posting::ownLines(dm.connection));
    dm.connection.exec(u"update xsglc set bj='yz' where bj='ds'"_s + Posting::ownLines(dm.connection));
    tx.commit();
}

// ---------------------------------------------------------------- saving

QString hold(DataModule &dm, Mode mode, const Header &h, const QDate &today)
{
    Header bill = h;
    Posting::run(
        dm.connection,
        [&](int attempt) {
            if (attempt > 1 || Posting::shared(dm.connection))
                cancelEdits(dm);
            Transaction tx(dm.connection);
            bill.dh = takeNumber(dm, mode, h.dh, today);
            writeHeader(dm, mode, bill, today, NotAudited);
            commitMarks(dm.connection, mode);
            tx.commit();
        },
        true);
    return bill.dh;
}

std::optional<Decimal> receivable(const Decimal &due, const Decimal &paid)
{
    if (paid < due)
        return due - paid;
    if (due.isNegative() && paid != due)
        return due - paid;
    return std::nullopt;
}

QString checkout(DataModule &dm, Mode mode, const Header &given, const Decimal &due, const Decimal &paid,
                 const QDate &today)
{
    Connection &c = dm.connection;
    Dataset *lines = dm.billLines;
    if (!lines->isOpen())
        throw DbError(u"%1：数据集未打开"_s.arg(lines->objectName()));
    const QString rq = dayText(given.rq);
    QString lastTxm, lastPpgg, lastDw;
    Header h = given;
    // The whole posting runs again when the server reports a conflict with another
    // counter's (see Posting::run); the first time is the only one on the file.
    Posting::run(c, [&](int attempt) {
        // A write the server refused (here or in work before) leaves its row unposted.
        if (attempt > 1 || Posting::shared(c))
            cancelEdits(dm);
        Transaction tx(c);
        h.dh = takeNumber(dm, mode, given.dh, today);
        // The lines posted are the bill's own, read again by its number: another window
        // (the bill viewer, an un-audit) may have reopened the shared line dataset.
        openBillLines(dm, h.dh);
        lockGoods(dm, *lines);
        writeHeader(dm, mode, h, today, Audited);

        // One sales detail row and one stock movement per line.
        const int fTxm = lines->fieldIndex(u"txm"_s), fPpgg = lines->fieldIndex(u"ppgg"_s),
                  fDw = lines->fieldIndex(u"dw"_s), fSl = lines->fieldIndex(u"sl"_s),
                  fJg = lines->fieldIndex(u"jg"_s), fJe = lines->fieldIndex(u"je"_s),
                  fCbjg = lines->fieldIndex(u"cbjg"_s), fCbje = lines->fieldIndex(u"cbje"_s),
                  fMaoli = lines->fieldIndex(u"maoli"_s);
        for (int r = 0; r < lines->recordCount(); ++r) {
            const QString txm = Dataset::toText(lines->valueAt(r, fTxm));
            const QString ppgg = Dataset::toText(lines->valueAt(r, fPpgg));
            const QString dw = Dataset::toText(lines->valueAt(r, fDw));
            const Decimal sl = Dataset::toDecimal(lines->valueAt(r, fSl));
            const Decimal cbjg = Dataset::toDecimal(lines->valueAt(r, fCbjg));
            appendRow(c, dm.salesDetails, u"xsfx"_s,
                      {{u"dh"_s, h.dh}, {u"rq"_s, rq}, {u"txm"_s, txm}, {u"ppgg"_s, ppgg}, {u"dw"_s, dw},
                       {u"sl"_s, dec(sl)}, {u"jg"_s, dec(Dataset::toDecimal(lines->valueAt(r, fJg)))},
                       {u"je"_s, dec(Dataset::toDecimal(lines->valueAt(r, fJe)))}, {u"cbjg"_s, dec(cbjg)},
                       {u"cbje"_s, dec(Dataset::toDecimal(lines->valueAt(r, fCbje)))},
                       {u"maoli"_s, dec(Dataset::toDecimal(lines->valueAt(r, fMaoli)))},
                       {u"hybm"_s, h.hybm}, {u"hymc"_s, h.hymc}, {u"jsr"_s, h.jsr}, {u"bz"_s, h.bz}});
            postStock(dm, txm, ppgg, dw, sl, cbjg);
            lastTxm = txm;
            lastPpgg = ppgg;
            lastDw = dw;
        }

        if (auto qk = receivable(due, paid))
            appendRow(c, dm.receivables, u"ysfx"_s,
                      {{u"dh"_s, h.dh}, {u"rq"_s, rq}, {u"jsr"_s, h.jsr}, {u"hybm"_s, h.hybm},
                       {u"hymc"_s, h.hymc}, {u"qk"_s, dec(*qk)}, {u"bz"_s, DebtRemark}, {u"kdrq"_s, rq}});

        Dataset *k = dm.members;
        const QStringList memberSql{u"SELECT * FROM kh"_s, u"where bm="_s + Sql::q(h.hybm),
                                    u"and mc="_s + Sql::q(h.hymc)};
        if (Posting::shared(c)) {
            // Points and spending grow by what this bill adds, whatever other counters add.
            Statement up(c, u"UPDATE kh SET zjf=zjf+?, zxf=zxf+? WHERE id=(SELECT min(id) FROM kh WHERE bm=? AND mc=?)"_s);
            up.bind(1, h.bcjf).bind(2, due).bind(3, h.hybm).bind(4, h.hymc).run();
            k->reopen(memberSql);
        } else {
            k->reopen(memberSql);
            if (!k->isEmpty()) {
                k->edit();
                k->setField(u"zjf"_s, dec(k->dec(u"zjf"_s) + h.bcjf));
                k->setField(u"zxf"_s, dec(k->dec(u"zxf"_s) + due));
                k->post();
            }
        }

        commitMarks(c, mode);
        tx.commit();
    }, true);
    // The stock view's dataset ends on the goods row posted last, as after any posting.
    if (lines->recordCount() > 0)
        showStockOf(dm, lastTxm, lastPpgg, lastDw);
    return h.dh;
}

} // namespace SalesBill
