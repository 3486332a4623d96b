/*
 * Tests the two stock rules first as plain arithmetic on kcsl/kcjg/kcje triples, then as postings
 * on the sp goods table. StockRulesTest gives apply a before-triple and a Movement (rule,
 * quantity, amount, price) and compares the formatted result; it also checks that zero stock
 * carries zero value, that unit cost never goes negative, and that AtCost keeps the cost.
 * StockPostingTest runs postByKey, postOnRow and findGoods on a fresh TestDb inside a Transaction.
 * It checks which row a key picks, how a missing row is created, and that a posting fails outside
 * a transaction or rolls back together with the caller's other writes.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "stock/logic/StockRules.h"

using namespace Qt::StringLiterals;
using namespace StockRules;

namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }
// "kcsl/kcjg/kcje"
Stock S(const char *s)
{
    // Splits text such as "10/10/100" into quantity, unit cost and value, in that order; the text
    // must have three parts.
    const QStringList p = QString::fromLatin1(s).split(u'/');
    return {Decimal::fromString(p[0]), Decimal::fromString(p[1]), Decimal::fromString(p[2])};
}
// Quantity is printed as is, cost and value with two decimals, so S("10/10/100") shows as
// "10/10.00/100.00".
QString show(const Stock &s) { return s.kcsl.toString() + u'/' + s.kcjg.format2() + u'/' + s.kcje.format2(); }

// Reads one sp row by its id; the row must exist, since r[0] is taken unchecked.
Stock stored(TestDb &db, int id)
{
    const auto r = db.dm()->connection.rows(u"SELECT kcsl, kcjg, kcje FROM sp WHERE id=%1"_s.arg(id));
    return {Dataset::toDecimal(r[0][0]), Dataset::toDecimal(r[0][1]), Dataset::toDecimal(r[0][2])};
}
} // namespace

// The two stock rules on plain values.
class StockRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is one movement on one goods triple. For "purchase 5 for 65.00": quantity 10+5=15,
    // value 100+65=165, cost 165/15=11.00.
    void rules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("before");   // kcsl/kcjg/kcje
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("after");
        // The Rule enum is stored as an int so it fits a data column; rules() casts it back with
        // Rule(rule).
        const int avg = int(Rule::AverageCost), cost = int(Rule::AtCost);
        QTest::newRow("purchase 5 for 65.00") << avg << u"10/10/100"_s << u"5"_s << u"65"_s << u"13"_s << u"15/11.00/165.00"_s;
        QTest::newRow("its un-audit") << avg << u"15/11/165"_s << u"-5"_s << u"-65"_s << u"13"_s << u"10/10.00/100.00"_s;
        // Cost is value over quantity: 10/3=3.333…, shown as 3.33.
        QTest::newRow("10 over 3") << avg << u"0/0/0"_s << u"3"_s << u"10"_s << u"3.33"_s << u"3/3.33/10.00"_s;
        QTest::newRow("restock 10 at 5.00") << avg << u"10/4/40"_s << u"10"_s << u"50"_s << u"5"_s << u"20/4.50/90.00"_s;
        // 9/8=1.125 ends on an exact half, and half to even gives 1.12, not 1.13.
        QTest::newRow("quotient half to even") << avg << u"0/0/0"_s << u"8"_s << u"9"_s << u"1.125"_s << u"8/1.12/9.00"_s;
        QTest::newRow("a return below zero keeps the cost")
            << avg << u"2/10/20"_s << u"-3"_s << u"-15"_s << u"5"_s << u"-1/10.00/-10.00"_s;
        // From -5 at 10, buying 2 at 20 leaves -3, now costed at the price: -3×20=-60.
        QTest::newRow("buying into negative stock takes the price")
            << avg << u"-5/10/-50"_s << u"2"_s << u"40"_s << u"20"_s << u"-3/20.00/-60.00"_s;
        // Crossing zero: -5+10=5 units, costed at the price of 20, so the value is 100.
        QTest::newRow("buying past negative stock takes the price")
            << avg << u"-5/10/-50"_s << u"10"_s << u"200"_s << u"20"_s << u"5/20.00/100.00"_s;
        QTest::newRow("sold out: value 0, cost kept")
            << avg << u"5/4/20"_s << u"-5"_s << u"-25"_s << u"5"_s << u"0/4.00/0.00"_s;
        // The value would drop to 40-40=0 while 8 units remain; the result keeps cost 4 and values
        // the 8 at it, 32.00.
        QTest::newRow("value used up with stock left")
            << avg << u"10/4/40"_s << u"-2"_s << u"-40"_s << u"20"_s << u"8/4.00/32.00"_s;
        // Under AtCost the amount 30 and price 6 play no part: 15 units at the kept cost 4 give
        // 60.
        QTest::newRow("stock-in 5 at cost") << cost << u"10/4/40"_s << u"5"_s << u"30"_s << u"6"_s << u"15/4.00/60.00"_s;
        QTest::newRow("its un-audit at cost") << cost << u"15/4/60"_s << u"-5"_s << u"-30"_s << u"6"_s << u"10/4.00/40.00"_s;
        QTest::newRow("stock-out 12 of 10") << cost << u"10/4/40"_s << u"-12"_s << u"0"_s << u"0"_s << u"-2/4.00/-8.00"_s;
        QTest::newRow("at cost to zero") << cost << u"3/4.5/13.5"_s << u"-3"_s << u"0"_s << u"0"_s << u"0/4.50/0.00"_s;
        // The stored cost 0.375 is kept and shows as 0.38; 3×0.375=1.125 rounds half to even to
        // 1.12.
        QTest::newRow("at cost half to even") << cost << u"1/0.375/0.38"_s << u"2"_s << u"0"_s << u"0"_s << u"3/0.38/1.12"_s;
    }
    void rules()
    {
        QFETCH(int, rule);
        QFETCH(QString, before);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        const Stock b = S(before.toLatin1().constData());
        const Movement m{Rule(rule), Decimal::fromString(quantity), Decimal::fromString(amount),
                         Decimal::fromString(price)};
        const Stock a = apply(b, m);
        QTEST(show(a), "after");
        // What holds after every posting: nothing in stock is worth nothing, and a unit
        // cost never turns negative.
        if (a.kcsl.isZero())
            QVERIFY(a.kcje.isZero());
        QVERIFY(!a.kcjg.isNegative());
        if (Rule(rule) == Rule::AtCost)
            QCOMPARE(a.kcjg, b.kcjg);
    }
};
ODV_TEST(StockRulesTest)

// The rules on the goods table, inside the caller's transaction.
class StockPostingTest : public QObject {
    Q_OBJECT
private slots:
    // Ids 7 and 3 share the full key a'1/被套/件, and id 9 differs only in its unit. The posting must
    // take id 3 (1/1/1 → 6/11/66) and leave the others untouched. Because a row exists, the
    // fallback stock 99/99/99 is not used.
    void postsTheFirstRowOfTheKey()
    {
        TestDb db;
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO sp (id, txm, ppgg, dw, lb, kcsl, kcjg, kcje) VALUES "
                "(7, 'a''1', '被套', '件', '被', 10, 10, 100), (3, 'a''1', '被套', '件', '被', 1, 1, 1),"
                "(9, 'a''1', '被套', '条', '被', 10, 4, 40)"_s);
        // Postings are refused outside a transaction (see refusesToPostOutsideATransaction), so
        // each posting here opens one first.
        Transaction tx(dm.connection);
        const Posted p = postByKey(dm, {u"a'1"_s, u"被套"_s, u"件"_s},
                                   {Rule::AverageCost, D("5"), D("65"), D("13")}, S("99/99/99"));
        tx.commit();
        QCOMPARE(p.rowid, qint64(3));
        QVERIFY(!p.created);
        QCOMPARE(show(p.stock), u"6/11.00/66.00"_s);
        QCOMPARE(stored(db, 3), p.stock);
        QCOMPARE(show(stored(db, 7)), u"10/10.00/100.00"_s);
        QCOMPARE(show(stored(db, 9)), u"10/4.00/40.00"_s);
        // findGoods matches on all three key parts: the unit 条 finds id 9, and 套 finds nothing.
        QCOMPARE(findGoods(dm, {u"a'1"_s, u"被套"_s, u"条"_s}), std::optional<qint64>(9));
        QCOMPARE(findGoods(dm, {u"a'1"_s, u"被套"_s, u"套"_s}), std::nullopt);
    }

    void createsAMissingRowAsGiven_data()
    {
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("ztbj");
        QTest::newRow("posting") << int(Origin::Posting) << QString();
        QTest::newRow("un-audit") << int(Origin::Unaudit) << u"未知"_s;
    }
    void createsAMissingRowAsGiven()
    {
        QFETCH(int, origin);
        TestDb db;
        DataModule &dm = *db.dm();
        // A created row gets lb 未知; ztbj stays null when the posting created it and is set to 未知
        // when an un-audit did.
        Transaction tx(dm.connection);
        // The values given are stored as they are: no update runs on a created row.
        const Posted p = postByKey(dm, {u"新'码"_s, u"枕头"_s, u"对"_s}, {Rule::AverageCost, D("-3"), D("-10"), D("3.33")},
                                   S("-3/3.33/-10"), Origin(origin));
        tx.commit();
        QVERIFY(p.created);
        const auto r = db.dm()->connection.rows(u"SELECT lb, ztbj, txm, ppgg, dw, kcsl, kcjg, kcje FROM sp WHERE rowid=%1"_s.arg(p.rowid));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), u"未知"_s);
        QTEST(Dataset::toText(r[0][1]), "ztbj");
        QCOMPARE(r[0][2].toString() + r[0][3].toString() + r[0][4].toString(), u"新'码枕头对"_s);
        QCOMPARE(show({Dataset::toDecimal(r[0][5]), Dataset::toDecimal(r[0][6]), Dataset::toDecimal(r[0][7])}),
                 u"-3/3.33/-10.00"_s);
    }

    void postsAKnownRowFromItsStoredValues()
    {
        TestDb db;
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO sp (id, txm, ppgg, dw, kcsl, kcjg, kcje) VALUES (1, 'x', '毛毯', '床', 10, 4, 40)"_s);
        Dataset *view = dm.stockView;
        view->reopen(u"SELECT * FROM sp"_s);
        const qint64 rowid = view->currentRowid();
        // Changed since the view read it: the view follows, and the posting starts from
        // what is stored.
        db.exec(u"UPDATE sp SET kcsl=20, kcje=90, kcjg=4.5 WHERE id=1"_s);
        QCOMPARE(view->dec(u"kcsl"_s), D("20"));
        {
            Transaction tx(dm.connection);
            // Starts from the stored 20/4.5/90, not the view's first read: 20-2=18 units,
            // 18×4.5=81.
            QCOMPARE(show(postOnRow(dm, rowid, {Rule::AtCost, D("-2")}).stock), u"18/4.50/81.00"_s);
            tx.commit();
        }
        QCOMPARE(show(stored(db, 1)), u"18/4.50/81.00"_s);

        Transaction tx(dm.connection);
        // The rowid after the only row has no row behind it, so postOnRow throws.
        QVERIFY_THROWS_EXCEPTION(DbError, postOnRow(dm, rowid + 1, {Rule::AtCost, D("1")}));
    }

    void refusesToPostOutsideATransaction()
    {
        TestDb db;
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO sp (id, txm, ppgg, dw, kcsl, kcjg, kcje) VALUES (1, 'x', '毛毯', '床', 10, 4, 40)"_s);
        // Neither the existing key nor a new key may post without a transaction; the unchanged
        // count shows no row was created either.
        QVERIFY_THROWS_EXCEPTION(DbError, postByKey(dm, {u"x"_s, u"毛毯"_s, u"床"_s}, {Rule::AtCost, D("1")}, {}));
        QVERIFY_THROWS_EXCEPTION(DbError, postByKey(dm, {u"y"_s, u"毛毯"_s, u"床"_s}, {Rule::AtCost, D("1")}, {}));
        QVERIFY_THROWS_EXCEPTION(DbError, postOnRow(dm, 1, {Rule::AtCost, D("1")}));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toInt(), 1);
        QCOMPARE(show(stored(db, 1)), u"10/4.00/40.00"_s);
    }

    void aFailedPostingUndoesTheDocument()
    {
        TestDb db;
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO sp (id, txm, ppgg, dw, kcsl, kcjg, kcje) VALUES (1, 'x', '毛毯', '床', 10, 4, 40)"_s);
        // The trigger refuses every update on sp and raises its own message as the error text.
        db.failOn(u"refuse"_s, u"BEFORE UPDATE ON sp"_s, u"库存被锁定"_s);
        try {
            Transaction tx(dm.connection);
            dm.connection.exec(u"INSERT INTO cgfx (txm, sl) VALUES ('x', 5)"_s);
            postByKey(dm, {u"x"_s, u"毛毯"_s, u"床"_s}, {Rule::AverageCost, D("5"), D("25"), D("5")}, {});
            tx.commit();
            QFAIL("the posting should have failed");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), u"库存被锁定"_s);
        }
        // The cgfx insert made in the same transaction is gone too, since tx never committed.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM cgfx"_s).toInt(), 0);
        QCOMPARE(show(stored(db, 1)), u"10/4.00/40.00"_s);
    }
};
ODV_TEST(StockPostingTest)

#include "tst_stockrules.moc"
