#include "SalesBill.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include "data/DataModule.h"
#include "data/OfflineServer.h"
#include "masterdata/logic/Lookup.h"
#include "stock/logic/StockRules.h"
#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace SalesBill {

namespace {
QString dayText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }

const QString LineColumns = u"id, bj, txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli"_s;

Line lineAt(const Statement &s)
{
    Line l;
    l.id = s.integer(0);
    l.bj = s.text(1);
    l.txm = s.text(2);
    l.ppgg = s.text(3);
    l.dw = s.text(4);
    l.zkbj = s.text(5);
    l.sl = s.dec(6);
    l.yjg = s.dec(7);
    l.zk = s.dec(8);
    l.jg = s.dec(9);
    l.je = s.dec(10);
    l.jfjs = s.dec(11);
    l.bcjf = s.dec(12);
    l.cbjg = s.dec(13);
    l.cbje = s.dec(14);
    l.maoli = s.dec(15);
    return l;
}

// The bill's condition over xsglc, after "WHERE dh=?".
QString linesCondition(Connection &c, Mode mode)
{
    return mode == Mode::New ? u" AND bj='dz'"_s + Posting::ownLines(c) : u" AND bj<>'ds'"_s + Posting::notOthersPending(c);
}

// The header: new mode adds it, modify mode updates the bill's (the first of its number).
void writeHeader(Connection &c, Mode mode, const Header &h, const QDate &today, const QString &audit)
{
    if (mode == Mode::New) {
        Statement in(c, u"INSERT INTO xsglz (dh, kdrq, shbj, zhidan, rq, jsr, hybm, hymc, bcjf, bz, hjsl, hjje) "
                        u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        in.bind(1, h.dh).bind(2, dayText(today)).bind(3, audit).bind(4, h.zhidan).bind(5, dayText(h.rq));
        in.bind(6, h.jsr).bind(7, h.hybm).bind(8, h.hymc).bind(9, h.bcjf).bind(10, h.bz);
        in.bind(11, h.hjsl).bind(12, h.hjje).run();
        return;
    }
    Statement up(c, u"UPDATE xsglz SET shbj=?, zhidan=?, rq=?, jsr=?, hybm=?, hymc=?, bcjf=?, bz=?, hjsl=?, hjje=? "
                    u"WHERE id=(SELECT min(id) FROM xsglz WHERE dh=?)"_s);
    up.bind(1, audit).bind(2, h.zhidan).bind(3, dayText(h.rq)).bind(4, h.jsr).bind(5, h.hybm).bind(6, h.hymc);
    up.bind(7, h.bcjf).bind(8, h.bz).bind(9, h.hjsl).bind(10, h.hjje).bind(11, h.dh);
    if (up.run() == 0)
        throw DbError(u"找不到单据 %1"_s.arg(h.dh));
}

void commitMarks(Connection &c, Mode mode)
{
    c.exec(u"UPDATE xsglc SET bj='yz' WHERE bj='dz'"_s + Posting::ownLines(c));
    if (mode == Mode::Modify)
        c.exec(u"DELETE FROM xsglc WHERE bj='ds'"_s + Posting::ownLines(c));
}

// The bill's number, free when the posting writes its header. On a server another counter
// may have taken the number shown meanwhile, or claimed it for selling offline: the next
// free one of the day is taken instead and this counter's pending lines follow it. The
// unique index on the numbers (and the server's guard of the blocks, at the commit) turns
// a race for the same one into a duplicate, and the posting runs again.
QString takeNumber(Connection &c, Mode mode, const QString &dh, const QDate &today)
{
    if (mode != Mode::New || OfflineServer::claimNumber(c, dh, true))
        return dh;
    const OfflineServer::DayNumbers day = OfflineServer::dayNumbers(c, today);
    int n = day.free(std::max(day.highest, sequenceOf(dh)) + 1);
    // A number another counter's posting holds right now is passed over.
    for (int tries = 0; n > 9999 || !OfflineServer::claimNumber(c, numberFor(today, n), false); ++tries) {
        if (n >= 9999 || tries > 200)
            throw DbError(TooManyBills);
        n = day.free(n + 1);
    }
    const QString number = numberFor(today, n);
    if (number != dh) {
        Statement move(c, u"UPDATE xsglc SET dh=? WHERE dh=? AND bj='dz'"_s + Posting::ownLines(c));
        move.bind(1, number).bind(2, dh).run();
    }
    return number;
}

// Statements over many rows take them in chunks, within the file engine's limit of bound
// values per statement.
constexpr int ChunkRows = 50;

// The stock the bill's lines take out at the goods' unit cost, in two round trips whatever
// their number: the goods rows read at once, locked where counters share them, in one
// order for every counter (by id) so that two bills over the same goods never wait for
// each other in a circle; then written at once. A line's goods is the first row (by id)
// under its key; goods no longer under the key come back in "未知" with the line's cost and
// a negative stock.
void postStock(DataModule &dm, const QList<Line> &lines)
{
    using Key = std::tuple<QString, QString, QString>;
    Connection &c = dm.connection;
    std::set<Key> wanted;
    for (const Line &l : lines)
        wanted.emplace(l.txm, l.ppgg, l.dw);
    struct Row {
        qint64 rowid = 0;
        StockRules::Stock stock;
        bool changed = false;
    };
    std::map<Key, Row> rows;
    std::vector<Key> keys(wanted.begin(), wanted.end());
    for (size_t from = 0; from < keys.size(); from += ChunkRows) {
        QStringList any;
        for (size_t k = from; k < std::min(keys.size(), from + ChunkRows); ++k)
            any << u"(txm=? AND ppgg=? AND dw=?)"_s;
        Statement read(c, u"SELECT rowid, txm, ppgg, dw, kcsl, kcjg, kcje FROM sp WHERE "_s + any.join(u" OR "_s)
                              + u" ORDER BY id"_s + Posting::forUpdate(c));
        int at = 0;
        for (size_t k = from; k < std::min(keys.size(), from + ChunkRows); ++k)
            read.bind(++at, std::get<0>(keys[k])).bind(++at, std::get<1>(keys[k])).bind(++at, std::get<2>(keys[k]));
        while (read.next())
            rows.try_emplace(Key{read.text(1), read.text(2), read.text(3)},
                             Row{read.integer(0), {read.dec(4), read.dec(5), read.dec(6)}, false});
    }
    for (const Line &l : lines) {
        const Key key{l.txm, l.ppgg, l.dw};
        const Decimal kcsl = -l.sl;
        if (auto it = rows.find(key); it != rows.end()) {
            it->second.stock = StockRules::atCost(it->second.stock, kcsl);
            it->second.changed = true;
            continue;
        }
        const StockRules::Stock made{kcsl, l.cbjg, (l.cbjg * kcsl).round2()};
        rows.emplace(key, Row{StockRules::createGoods(dm, {l.txm, l.ppgg, l.dw}, made), made, false});
    }
    std::vector<const Row *> changed;
    for (const auto &[key, row] : rows)
        if (row.changed)
            changed.push_back(&row);
    for (size_t from = 0; from < changed.size(); from += ChunkRows) {
        const size_t to = std::min(changed.size(), from + ChunkRows);
        QString kcsl, kcje;
        QStringList ids;
        for (size_t k = from; k < to; ++k) {
            kcsl += u" WHEN ? THEN CAST(? AS REAL)"_s;
            kcje += u" WHEN ? THEN CAST(? AS REAL)"_s;
            ids << u"?"_s;
        }
        Statement up(c, u"UPDATE sp SET kcsl=CASE rowid"_s + kcsl + u" END, kcje=CASE rowid"_s + kcje
                            + u" END WHERE rowid IN ("_s + ids.join(u',') + u')');
        int at = 0;
        for (size_t k = from; k < to; ++k)
            up.bind(++at, changed[k]->rowid).bind(++at, changed[k]->stock.kcsl);
        for (size_t k = from; k < to; ++k)
            up.bind(++at, changed[k]->rowid).bind(++at, changed[k]->stock.kcje);
        for (size_t k = from; k < to; ++k)
            up.bind(++at, changed[k]->rowid);
        up.run();
    }
}

// One sales detail row per line, many lines a statement.
void postDetails(Connection &c, const QList<Line> &lines, const Header &h, const QString &rq)
{
    for (qsizetype from = 0; from < lines.size(); from += ChunkRows) {
        const qsizetype to = std::min(lines.size(), from + ChunkRows);
        QStringList rows;
        for (qsizetype k = from; k < to; ++k)
            rows << u"(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s;
        Statement detail(c, u"INSERT INTO xsfx (dh, rq, txm, ppgg, dw, sl, jg, je, cbjg, cbje, maoli, hybm, hymc, jsr, bz) "
                            u"VALUES "_s + rows.join(u','));
        int at = 0;
        for (qsizetype k = from; k < to; ++k) {
            const Line &l = lines[k];
            detail.bind(++at, h.dh).bind(++at, rq).bind(++at, l.txm).bind(++at, l.ppgg).bind(++at, l.dw).bind(++at, l.sl);
            detail.bind(++at, l.jg).bind(++at, l.je).bind(++at, l.cbjg).bind(++at, l.cbje).bind(++at, l.maoli);
            detail.bind(++at, h.hybm).bind(++at, h.hymc).bind(++at, h.jsr).bind(++at, h.bz);
        }
        detail.run();
    }
}
} // namespace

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
    const OfflineServer::DayNumbers day = OfflineServer::dayNumbers(dm.connection, today);
    const int n = day.free(day.highest + 1);
    if (n > 9999)
        return std::nullopt;
    return numberFor(today, n);
}

std::optional<QString> nextNumber(DataModule &dm, const QString &saved, const QDate &today)
{
    if (saved.mid(2, 8) != today.toString(u"yyyyMMdd"_s))
        return firstNumber(dm, today);
    const int n = OfflineServer::pastBlocks(dm.connection, today, sequenceOf(saved) + 1);
    if (n > 9999)
        return std::nullopt;
    return numberFor(today, n);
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

Totals totals(const QList<Line> &lines)
{
    Totals t;
    for (const Line &l : lines) {
        t.quantity += l.sl;
        t.amount += l.je;
        t.points += l.bcjf;
    }
    return t;
}

Query linesQuery(DataModule &dm, Mode mode, const QString &dh)
{
    return Query({u"SELECT * FROM xsglc"_s, u"WHERE dh=?"_s + linesCondition(dm.connection, mode), u"ORDER BY id"_s},
                 {dh});
}

QList<Line> readLines(DataModule &dm, Mode mode, const QString &dh)
{
    Statement s(dm.connection, u"SELECT %1 FROM xsglc WHERE dh=?%2 ORDER BY id"_s.arg(LineColumns, linesCondition(dm.connection, mode)));
    s.bind(1, dh);
    QList<Line> out;
    while (s.next())
        out << lineAt(s);
    return out;
}

std::optional<Line> readLine(DataModule &dm, qint64 id)
{
    Statement s(dm.connection, u"SELECT %1 FROM xsglc WHERE id=?"_s.arg(LineColumns));
    s.bind(1, id);
    if (!s.next())
        return std::nullopt;
    Line l = lineAt(s);
    s.reset();
    return l;
}

qint64 appendLine(DataModule &dm, const QString &dh, const Goods &g, const Decimal &discount, const QString &memberLevel,
                  const Totals &bill)
{
    const Decimal jg = unitPrice(g.yjg, discount, g.zkbj);
    const Decimal maoli = jg - g.cbjg;
    const Decimal points = linePoints(jg, g.jfjs, memberLevel);
    // The bill's totals with the line must stay in range (DecimalError otherwise).
    (void)(bill.quantity + Decimal(1));
    (void)(bill.amount + jg);
    (void)(bill.points + points);
    // One statement: whole or not at all without a transaction of its own (a line is
    // added as the cashier scans, and each round trip counts on a server).
    Connection &c = dm.connection;
    Statement in(c, u"INSERT INTO xsglc (dh, bj, txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli) "
                    u"VALUES (?,'dz',?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    in.bind(1, dh).bind(2, g.txm).bind(3, g.ppgg).bind(4, g.dw).bind(5, g.zkbj).bind(6, Decimal(1));
    in.bind(7, g.yjg).bind(8, discount).bind(9, jg).bind(10, jg).bind(11, g.jfjs).bind(12, points);
    in.bind(13, g.cbjg).bind(14, g.cbjg).bind(15, maoli).run();
    return c.lastInsertRowid();
}

void repriceLines(DataModule &dm, const QList<Line> &lines, const Decimal &discount, const QString &memberLevel)
{
    if (lines.isEmpty())
        return;
    Connection &c = dm.connection;
    Posting::run(c, [&](int) {
        Statement up(c, u"UPDATE xsglc SET zk=?, jg=?, je=?, bcjf=?, maoli=? WHERE id=?"_s);
        for (const Line &l : lines) {
            const Decimal jg = unitPrice(l.yjg, discount, l.zkbj);
            const Decimal je = lineAmount(l.sl, jg);
            up.bind(1, discount).bind(2, jg).bind(3, je).bind(4, linePoints(je, l.jfjs, memberLevel));
            up.bind(5, je - l.cbje).bind(6, l.id).run();
        }
    });
}

void changeLine(DataModule &dm, const Line &l, const Decimal &quantity, const Decimal &price, const Decimal &amount,
                const QString &memberLevel, const Totals &bill)
{
    // Every value the line and the bill will hold is worked out first: one beyond the
    // amounts' range throws here, before the line is touched.
    const Decimal cbje = (l.cbjg * quantity).round2();
    const Decimal maoli = amount - cbje;
    const Decimal points = linePoints(amount, l.jfjs, memberLevel);
    (void)(bill.quantity - l.sl + quantity);
    (void)(bill.amount - l.je + amount);
    (void)(bill.points - l.bcjf + points);
    Statement up(dm.connection, u"UPDATE xsglc SET sl=?, jg=?, je=?, cbje=?, maoli=?, bcjf=? WHERE id=?"_s);
    up.bind(1, quantity).bind(2, price).bind(3, amount).bind(4, cbje).bind(5, maoli).bind(6, points);
    up.bind(7, l.id).run();
}

void deleteLine(DataModule &dm, const Line &l)
{
    Connection &c = dm.connection;
    if (l.bj == u"dz"_s) {
        Statement del(c, u"DELETE FROM xsglc WHERE id=?"_s);
        del.bind(1, l.id).run();
        return;
    }
    Statement mark(c, u"UPDATE xsglc SET bj='ds'"_s + Posting::ownLineMark(c) + u" WHERE id=?"_s);
    mark.bind(1, l.id).run();
}

void settlePending(DataModule &dm)
{
    Connection &c = dm.connection;
    Posting::run(c, [&](int) {
        c.exec(u"DELETE FROM xsglc WHERE bj='dz'"_s + Posting::ownLines(c));
        c.exec(u"UPDATE xsglc SET bj='yz' WHERE bj='ds'"_s + Posting::ownLines(c));
    });
}

// ---------------------------------------------------------------- saving

QString hold(DataModule &dm, Mode mode, const Header &h, const QDate &today)
{
    Connection &c = dm.connection;
    Header bill = h;
    Posting::run(
        c,
        [&](int) {
            bill.dh = takeNumber(c, mode, h.dh, today);
            writeHeader(c, mode, bill, today, NotAudited);
            commitMarks(c, mode);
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
    const QString rq = dayText(given.rq);
    Header h = given;
    // The whole posting runs again when the server reports a conflict with another
    // counter's (see Posting::run).
    Posting::run(c, [&](int) {
        h.dh = takeNumber(c, mode, given.dh, today);
        // The lines posted are the bill's own as stored.
        const QList<Line> lines = readLines(dm, mode, h.dh);
        writeHeader(c, mode, h, today, Audited);
        // Each table a statement (or a few for a long bill): on a server every statement
        // is a round trip.
        postStock(dm, lines);
        postDetails(c, lines, h, rq);

        if (auto qk = receivable(due, paid)) {
            Statement debt(c, u"INSERT INTO ysfx (dh, rq, jsr, hybm, hymc, qk, bz, kdrq) VALUES (?,?,?,?,?,?,?,?)"_s);
            debt.bind(1, h.dh).bind(2, rq).bind(3, h.jsr).bind(4, h.hybm).bind(5, h.hymc).bind(6, *qk);
            debt.bind(7, DebtRemark).bind(8, rq).run();
        }

        // Points and spending grow by what this bill adds, whatever other counters add
        // (kept on the four decimals the amounts have).
        Statement member(c, u"UPDATE kh SET zjf=round(coalesce(zjf,0)+?, 4), zxf=round(coalesce(zxf,0)+?, 4) "
                            u"WHERE id=(SELECT min(id) FROM kh WHERE bm=? AND mc=?)"_s);
        member.bind(1, h.bcjf).bind(2, due).bind(3, h.hybm).bind(4, h.hymc).run();

        commitMarks(c, mode);
    }, true);
    return h.dh;
}

} // namespace SalesBill
