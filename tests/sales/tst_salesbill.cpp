/*
 * Checks SalesBill's counter rules, each test on a fresh TestDb. Prices, line amounts, points and
 * receivables are compared against worked figures. Bill numbers come from rows inserted by hand.
 * Line editing, hold, modify and checkout go through SalesFx::Keyed, and their effects on headers,
 * lines, details, stock, receivables and members are read back as text. Most tests seed the shop
 * with SalesFx::seed and start today's first bill with billWith. Each _data table feeds the slot
 * of the same name, one row per run.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "SalesFixture.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "sales/logic/SalesBill.h"

using namespace Qt::StringLiterals;
using namespace SalesBill;

namespace {
// Builds a Decimal from a Latin-1 literal through fromString, for example D("0.9").
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Today's first bill with a line for each code, priced for a member of that discount and level.
SalesFx::Keyed billWith(DataModule &dm, const QStringList &codes, const char *discount = "0.9",
                        const QString &level = u"金卡"_s)
{
    // The discount and level set on the fresh bill price each line that with(codes) then adds.
    SalesFx::Keyed k = SalesFx::Keyed::fresh(dm);
    k.zk = D(discount);
    k.level = level;
    return k.with(codes);
}

QString marks(TestDb &db)
{
    // Lists the line marks in id order, such as "ds,yz,dz", so a test can follow each line's mark
    // through modify, hold and abandon.
    return db.scalar(u"SELECT group_concat(bj, ',') FROM (SELECT bj FROM xsglc ORDER BY id)"_s).toString();
}
} // namespace

// The counter's rules on a fresh database: numbers, pricing, the lines and their marks,
// hold, and the checkout posting.
class SalesBillTest : public QObject {
    Q_OBJECT
private slots:
    void numbering_data()
    {
        // A new number is XS, the date as yyyyMMdd and four digits one above today's highest, or
        // 0001 when there is none.
        QTest::addColumn<QStringList>("created");   // "kdrq dh" of bills already saved
        QTest::addColumn<QString>("expected");      // empty: the day is full
        const QString t = SalesFx::today().toString(u"yyyy-MM-dd"_s);
        const QString y = SalesFx::today().addDays(-1).toString(u"yyyy-MM-dd"_s);
        const QString d = SalesFx::today().toString(u"yyyyMMdd"_s);
        const QString yd = SalesFx::today().addDays(-1).toString(u"yyyyMMdd"_s);
        QTest::newRow("first of the day") << QStringList{} << u"XS"_s + d + u"0001"_s;
        // 0007 is inserted before 0003, yet the result is 0008: the highest number counts, not the
        // last inserted.
        QTest::newRow("after 0007") << QStringList{t + u" XS"_s + d + u"0007"_s, t + u" XS"_s + d + u"0003"_s}
                                    << u"XS"_s + d + u"0008"_s;
        QTest::newRow("after 0999") << QStringList{t + u" XS"_s + d + u"0999"_s} << u"XS"_s + d + u"1000"_s;
        QTest::newRow("yesterday's bills do not count")
            << QStringList{y + u" XS"_s + yd + u"0042"_s} << u"XS"_s + d + u"0001"_s;
        QTest::newRow("by creation day, not sales day")
            << QStringList{t + u" XS"_s + d + u"0005"_s} << u"XS"_s + d + u"0006"_s;
        // There is nothing past 9999, so firstNumber gives no value and value_or turns that into
        // the empty expected string.
        QTest::newRow("9999 is the limit") << QStringList{t + u" XS"_s + d + u"9999"_s} << QString();
    }
    void numbering()
    {
        QFETCH(QStringList, created);
        QFETCH(QString, expected);
        TestDb db;
        for (const QString &c : created) {
            const QStringList p = c.split(u' ');
            // rq is the same past date on every row, so only kdrq ties a bill to today, which is
            // what the "by creation day" row relies on.
            db.exec(u"INSERT INTO xsglz (kdrq, dh, rq, shbj) VALUES ('%1','%2','2001-01-01','未审核')"_s.arg(p[0], p[1]));
        }
        auto n = firstNumber(*db.dm(), SalesFx::today());
        QCOMPARE(n.value_or(QString()), expected);
    }

    void nextNumberAfterSave()
    {
        TestDb db;
        const QDate today = SalesFx::today();
        const QString d = today.toString(u"yyyyMMdd"_s);
        // nextNumber works from the number just saved, with no rows in the table, and gives no
        // value past 9999.
        QCOMPARE(nextNumber(*db.dm(), u"XS"_s + d + u"0007"_s, today).value(), u"XS"_s + d + u"0008"_s);
        QCOMPARE(nextNumber(*db.dm(), u"XS"_s + d + u"0999"_s, today).value(), u"XS"_s + d + u"1000"_s);
        QVERIFY(!nextNumber(*db.dm(), u"XS"_s + d + u"9999"_s, today).has_value());
        // A window left open past midnight starts the new day at 0001.
        const QString yd = today.addDays(-1).toString(u"yyyyMMdd"_s);
        QCOMPARE(nextNumber(*db.dm(), u"XS"_s + yd + u"0123"_s, today).value(), u"XS"_s + d + u"0001"_s);
    }

    void pricing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("points");
        // 12.30 × 0.9 = 11.07; with base 1 the points equal the one-unit amount.
        QTest::newRow("0.9") << u"12.30"_s << u"0.9"_s << u"打折"_s << u"金卡"_s << u"1"_s << u"11.07"_s << u"11.07"_s;
        // 12.30 × 0.95 = 11.685 rounds to even, giving 11.68; points are 11.68 × 0.5 = 5.84.
        QTest::newRow("0.95 half to even") << u"12.30"_s << u"0.95"_s << u"打折"_s << u"金卡"_s << u"0.5"_s
                                           << u"11.68"_s << u"5.84"_s;
        // The 不打折 flag keeps the list price whatever the discount.
        QTest::newRow("not discountable") << u"12.30"_s << u"0.9"_s << u"不打折"_s << u"金卡"_s << u"1"_s
                                          << u"12.3"_s << u"12.3"_s;
        // The walk-in level earns 0 points whatever the base.
        QTest::newRow("walk-in earns nothing") << u"12.30"_s << u"1"_s << u"打折"_s << u"无卡顾客"_s << u"1"_s
                                               << u"12.3"_s << u"0"_s;
        // 10 × 0.0125 = 0.125 rounds to even, giving 0.12.
        QTest::newRow("points half to even") << u"10"_s << u"1"_s << u"打折"_s << u"银卡"_s << u"0.0125"_s
                                             << u"10"_s << u"0.12"_s;
    }
    void pricing()
    {
        QFETCH(QString, list);
        QFETCH(QString, discount);
        QFETCH(QString, flag);
        QFETCH(QString, level);
        QFETCH(QString, base);
        const Decimal jg = unitPrice(Decimal::fromString(list), Decimal::fromString(discount), flag);
        QTEST(jg.toString(), "price");
        QTEST(linePoints(lineAmount(Decimal(1), jg), Decimal::fromString(base), level).toString(), "points");
        QCOMPARE(lineAmount(D("3"), D("11.685")).toString(), u"35.06"_s);   // 35.055 to even
    }

    void lookups()
    {
        TestDb db;
        SalesFx::seed(db);
        // Two goods rows share the code "dup", which lookupGoods must report as not found rather
        // than pick one.
        db.exec(u"INSERT INTO sp (txm, ppgg, dw, xj) VALUES ('dup','甲','件',1), ('dup','乙','件',2)"_s);
        const auto m = Lookup::member(db.dm()->connection, u"8001"_s);
        QVERIFY(m);
        QCOMPARE(m->name, u"张三"_s);
        QCOMPARE(m->discount, D("0.9"));
        QCOMPARE(m->contact, u"北区1号13900000000"_s);
        // A prefix of an existing card does not match.
        QVERIFY(!Lookup::member(db.dm()->connection, u"800"_s));
        // A card carrying quotes and an always-true condition must find no member.
        QVERIFY(!Lookup::member(db.dm()->connection, u"x' or '1'='1"_s));
        Goods g = lookupGoods(*db.dm(), u"6901"_s);
        QVERIFY(g.found);
        QCOMPARE(g.yjg, D("12.3"));
        QCOMPARE(g.zkbj, u"打折"_s);
        QVERIFY(!lookupGoods(*db.dm(), u"dup"_s).found);   // two goods share the code
        QVERIFY(!lookupGoods(*db.dm(), u"nope"_s).found);
    }

    // Lines of a new bill: pricing, totals, repricing for another member, delete.
    void linesOfANewBill()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        SalesFx::Keyed k = billWith(dm, {u"6901"_s, u"6902"_s, u"6901"_s});
        QCOMPARE(k.lines().size(), 3);
        // Freshly keyed lines of a new bill carry the mark dz until the bill is held.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc WHERE bj='dz' AND dh='%1'"_s.arg(k.dh)).toInt(), 3);
        Totals t = k.totals();
        QCOMPARE(t.quantity.toString(), u"3"_s);
        QCOMPARE(t.amount.toString(), u"72.14"_s);     // 11.07 + 50 + 11.07
        QCOMPARE(t.points.toString(), u"72.14"_s);

        // Another member: every line repriced, points follow the level.
        k.reprice(D("0.95"), u"银卡"_s);
        t = k.totals();
        QCOMPARE(t.amount.toString(), u"73.36"_s);     // 11.68 + 50 + 11.68
        k.reprice(D("1"), u"无卡顾客"_s);
        t = k.totals();
        QCOMPARE(t.amount.toString(), u"74.6"_s);
        QCOMPARE(t.points.toString(), u"0"_s);
        // The stored line amounts follow the repricing, not just the computed totals.
        QCOMPARE(SalesFx::text(db, u"SELECT sum(je) FROM xsglc"_s), u"74.6"_s);

        // A return line: quantity -1 lowers the totals; margin and cost follow.
        k.change(1, "-1", "50", "-50");
        // The quantities 1 − 1 + 1 give 1; the cost of −30 is −1 at a cost price of 30, and the
        // margin is −50 − (−30) = −20.
        QCOMPARE(k.totals().quantity.toString(), u"1"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT cbje FROM xsglc WHERE txm='6902'"_s), u"-30"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT maoli FROM xsglc WHERE txm='6902'"_s), u"-20"_s);

        // Removing a line of a new bill deletes its row at once.
        k.remove(1);
        QCOMPARE(k.lines().size(), 2);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc"_s).toInt(), 2);

        // A change or an added line that would take the bill's totals out of range writes nothing.
        const QString before = SalesFx::snapshot(db);
        // The change throws DecimalError; the final snapshot comparison shows nothing was written.
        QVERIFY_THROWS_EXCEPTION(DecimalError, k.change(0, "549755813888", "1", "549755813888"));
        db.exec(u"UPDATE sp SET xj=549755813800 WHERE txm='6903'"_s);
        k.zk = D("1");
        // The first line at this price still fits; the second would push the totals out of range,
        // so its add throws.
        k.add(u"6903"_s);
        QVERIFY_THROWS_EXCEPTION(DecimalError, k.add(u"6903"_s));
        // The one line that fitted is removed and the price restored by hand, so the snapshot can
        // match the state before.
        db.exec(u"DELETE FROM xsglc WHERE txm='6903'"_s);
        db.exec(u"UPDATE sp SET xj=10 WHERE txm='6903'"_s);
        QCOMPARE(SalesFx::snapshot(db), before);
    }

    // Holding, retrieving, deleting in modify mode, and abandoning.
    void holdAndModify()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        SalesFx::Keyed k = billWith(dm, {u"6901"_s, u"6902"_s});
        const QString dh = k.dh;
        Header h = SalesFx::header(dh, k.totals());
        // The note carries quotes, checking that hold stores the text exactly as typed.
        h.bz = u"O'Brien 的 '备注'"_s;
        hold(dm, Mode::New, h, today);
        QCOMPARE(db.scalar(u"SELECT shbj FROM xsglz WHERE dh='%1'"_s.arg(dh)).toString(), u"未审核"_s);
        QCOMPARE(db.scalar(u"SELECT bz FROM xsglz WHERE dh='%1'"_s.arg(dh)).toString(), h.bz);
        QCOMPARE(db.scalar(u"SELECT kdrq FROM xsglz"_s).toString(), today.toString(u"yyyy-MM-dd"_s));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s).toInt(), 2);
        // Holding posts nothing: there are no details, and stock and member points keep their
        // seeded values.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsfx"_s).toInt(), 0);
        QCOMPARE(SalesFx::text(db, u"SELECT kcsl FROM sp WHERE txm='6901'"_s), u"10"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"100"_s);

        // Retrieve: delete a line in modify mode, add one, then abandon.
        SalesFx::Keyed m = SalesFx::Keyed::held(dm, dh);
        QCOMPARE(m.lines().size(), 2);
        m.remove(0);
        QCOMPARE(m.lines().size(), 1);
        m.add(u"6903"_s);
        // In modify mode the removed saved line stays as ds, the kept one stays yz and the new one
        // is dz.
        QCOMPARE(marks(db), u"ds,yz,dz"_s);
        // Abandoning restores the removed line to yz and drops the added one.
        settlePending(dm);
        QCOMPARE(marks(db), u"yz,yz"_s);

        // A line added while modifying and deleted again goes at once: abandoning the bill
        // does not bring it back as a saved line.
        m.add(u"6903"_s);
        m.remove(2);
        QCOMPARE(marks(db), u"yz,yz"_s);
        settlePending(dm);
        QCOMPARE(marks(db), u"yz,yz"_s);

        // Modify again and hold: the deleted line goes, the added one stays.
        m.remove(0);
        m.add(u"6903"_s);
        h = SalesFx::header(dh, m.totals());
        h.jsr = u"李四"_s;
        hold(dm, Mode::Modify, h, today);
        // Holding in Modify mode rewrites the one header in place instead of adding another, and
        // every remaining line ends up yz.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglz"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT jsr FROM xsglz"_s).toString(), u"李四"_s);
        QCOMPARE(db.scalar(u"SELECT group_concat(txm, ',') FROM (SELECT txm FROM xsglc ORDER BY id)"_s).toString(),
                 u"6902,6903"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc WHERE bj<>'yz'"_s).toInt(), 0);
    }

    void receivable_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("owed");   // empty: none
        // Owed is due minus paid. It is dropped when it is zero or when a sale's customer paid
        // more; a refund keeps either sign. For example 12.3 due and 10 paid give 2.3, while −50
        // due and −60 paid give 10.
        QTest::newRow("change given") << u"12.3"_s << u"20"_s << QString();
        QTest::newRow("paid in full") << u"12.3"_s << u"12.3"_s << QString();
        QTest::newRow("paid short") << u"12.3"_s << u"10"_s << u"2.3"_s;
        QTest::newRow("zero") << u"0"_s << u"0"_s << QString();
        QTest::newRow("refund exact") << u"-50"_s << u"-50"_s << QString();
        QTest::newRow("refunded too much") << u"-50"_s << u"-60"_s << u"10"_s;
        QTest::newRow("refunded short: the shop owes") << u"-50"_s << u"-40"_s << u"-10"_s;
    }
    void receivable()
    {
        QFETCH(QString, due);
        QFETCH(QString, paid);
        QFETCH(QString, owed);
        auto r = SalesBill::receivable(Decimal::fromString(due), Decimal::fromString(paid));
        QCOMPARE(r ? r->toString() : QString(), owed);
    }

    // The whole posting of a member's bill paid short, including a goods row that no
    // longer exists and two lines of the same goods.
    void checkoutPosts()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        // 11.07, 11.07 and 50 (not discountable)
        SalesFx::Keyed k = billWith(dm, {u"6901"_s, u"6901"_s, u"6902"_s});
        const QString dh = k.dh;
        // Looked up before the delete, so the line still carries the goods' data, and the posting
        // has to put a sp row back for it.
        Goods gone = lookupGoods(dm, u"6903"_s);
        db.exec(u"DELETE FROM sp WHERE txm='6903'"_s);
        k.add(gone);
        // The 6903 line becomes 2 at 9 for 18, so the total is 11.07 + 11.07 + 50 + 18 = 90.14.
        k.change(3, "2", "9", "18");
        const Totals t = k.totals();
        QCOMPARE(t.amount.toString(), u"90.14"_s);
        Header h = SalesFx::header(dh, t);
        // The sales date is two days back while kdrq takes today, as the header check below shows.
        h.rq = today.addDays(-2);
        const Decimal due = t.amount.round1();   // 90.1
        // 90.1 due and 80 paid leave 10.1 owed.
        checkout(dm, Mode::New, h, due, D("80"), today);

        // hjsl 5.0 is 1 + 1 + 1 + 2.
        QCOMPARE(db.scalar(u"SELECT shbj || '|' || kdrq || '|' || rq || '|' || hjje || '|' || hjsl FROM xsglz"_s).toString(),
                 u"已审核|%1|%2|90.14|5.0"_s.arg(today.toString(u"yyyy-MM-dd"_s), h.rq.toString(u"yyyy-MM-dd"_s)));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s).toInt(), 4);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsfx WHERE dh='%1' AND rq='%2' AND hybm='8001' AND jsr='王五'"_s
                               .arg(dh, h.rq.toString(u"yyyy-MM-dd"_s))).toInt(), 4);
        QCOMPARE(SalesFx::text(db, u"SELECT sum(je) FROM xsfx"_s), u"90.14"_s);
        // The cost is 8 + 8 + 30 + 2 × 7 = 60, so the margin is 90.14 − 60 = 30.14.
        QCOMPARE(SalesFx::text(db, u"SELECT sum(maoli) FROM xsfx"_s), u"30.14"_s);
        // Value at cost: 10 - 2 at 8 → 64; 5 - 1 at 30 → 120.
        QCOMPARE(db.scalar(u"SELECT kcsl || '|' || kcjg || '|' || kcje FROM sp WHERE txm='6901'"_s).toString(),
                 u"8.0|8.0|64.0"_s);
        QCOMPARE(db.scalar(u"SELECT kcsl || '|' || kcje FROM sp WHERE txm='6902'"_s).toString(), u"4.0|120.0"_s);
        QCOMPARE(db.scalar(u"SELECT lb || '|' || ppgg || '|' || dw || '|' || kcsl || '|' || kcjg || '|' || kcje "
                           u"FROM sp WHERE txm='6903'"_s).toString(),
                 u"未知|毛巾|条|-2.0|7.0|-14.0"_s);
        QCOMPARE(db.scalar(u"SELECT qk || '|' || bz || '|' || rq || '|' || kdrq || '|' || hymc FROM ysfx"_s).toString(),
                 u"10.1|销售欠款|%1|%1|张三"_s.arg(h.rq.toString(u"yyyy-MM-dd"_s)));
        // Points are 100 + 90.14 from the lines, while spending is the rounded due of 90.1, not
        // the total.
        QCOMPARE(db.scalar(u"SELECT zjf || '|' || zxf FROM kh WHERE bm='8001'"_s).toString(),
                 u"190.14|90.1"_s);
    }

    // A refund refunded short: the shop's debt is kept as a negative receivable; stock
    // comes back; the walk-in customer's points stay.
    void refundShort()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        SalesFx::Keyed k = billWith(dm, {u"6902"_s}, "1", u"无卡顾客"_s);
        const QString dh = k.dh;
        k.change(0, "-1", "50", "-50");
        Header h = SalesFx::header(dh, k.totals());
        h.hybm = u"0"_s;
        h.hymc = u"无卡顾客"_s;
        checkout(dm, Mode::New, h, D("-50"), D("-40"), today);
        // Returning one 6902 raises stock from 5 to 6 and its value by the cost of 30, from 150 to
        // 180.
        QCOMPARE(db.scalar(u"SELECT kcsl || '|' || kcje FROM sp WHERE txm='6902'"_s).toString(), u"6.0|180.0"_s);
        QCOMPARE(db.scalar(u"SELECT qk || '|' || bz FROM ysfx"_s).toString(), u"-10.0|销售欠款"_s);
        // The walk-in row (bm 0) takes the spending of −50 but no points.
        QCOMPARE(db.scalar(u"SELECT zjf || '|' || zxf FROM kh WHERE bm='0'"_s).toString(), u"0.0|-50.0"_s);
    }

    // A failure anywhere in the posting leaves nothing written and the bill as it was.
    void checkoutIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("mode");
        QTest::newRow("sales details") << u"xsfx"_s << int(Mode::New);
        QTest::newRow("receivable") << u"ysfx"_s << int(Mode::New);
        QTest::newRow("member") << u"kh"_s << int(Mode::Modify);
    }
    void checkoutIsAllOrNothing()
    {
        QFETCH(QString, table);
        QFETCH(int, mode);
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        SalesFx::Keyed k = billWith(dm, {u"6901"_s, u"6902"_s});
        const QString dh = k.dh;
        Header h = SalesFx::header(dh, k.totals());
        // The Modify row runs on a held bill with its first line removed, so the failing posting
        // also has a pending removal to leave untouched.
        if (Mode(mode) == Mode::Modify) {
            hold(dm, Mode::New, h, today);
            settlePending(dm);
            k.mode = Mode::Modify;
            k.remove(0);
            h = SalesFx::header(dh, k.totals());
        }
        const QString before = SalesFx::snapshot(db);
        const int lines = int(k.lines().size());
        // Members are updated while details and receivables are inserted, so the failure is
        // attached to that kind of write.
        const QString event = table == u"kh"_s ? u"UPDATE"_s : u"INSERT"_s;
        db.failOn(u"boom"_s, u"BEFORE %1 ON %2"_s.arg(event, table), u"disk full"_s);
        try {
            // 10 due and 5 paid leave 5 owed, so the receivable insert is reached.
            checkout(dm, Mode(mode), h, D("10"), D("5"), today);
            QFAIL("the posting should have failed");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains(u"disk full"_s));
        }
        // The snapshot, the bill's lines and the transaction depth all match their earlier state:
        // the posting rolled back fully and left no transaction open.
        QCOMPARE(SalesFx::snapshot(db), before);
        QCOMPARE(k.lines().size(), lines);
        QVERIFY(!dm.connection.transactionDepth());
        // Settled once the failure is gone: nothing was left half-done.
        db.stopFailing(u"boom"_s);
        checkout(dm, Mode(mode), h, D("10"), D("5"), today);
        QCOMPARE(db.scalar(u"SELECT shbj FROM xsglz WHERE dh='%1'"_s.arg(dh)).toString(), u"已审核"_s);
        // There is one detail per remaining line: two for New, and one for Modify after the
        // removal.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsfx"_s).toInt(), lines);
    }
};

ODV_TEST(SalesBillTest)
#include "tst_salesbill.moc"
