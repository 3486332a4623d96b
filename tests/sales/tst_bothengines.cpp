#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "finance/logic/Debts.h"
#include "masterdata/logic/GoodsNames.h"
#include "sales/logic/SalesBill.h"
#include "stock/logic/StockPostings.h"
#include "util/Decimal.h"

using namespace Qt::StringLiterals;
using namespace SalesBill;

// The counter's posting on the file and on a server from one fixture: the same bill gives
// the same rows, figures and marks on both.
namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

QString billWith(DataModule &dm, const QStringList &codes)
{
    const QString dh = *firstNumber(dm, SalesFx::today());
    openNewLines(dm, dh);
    for (const QString &c : codes)
        appendLine(dm, dh, lookupGoods(dm, c), D("0.9"), u"金卡"_s);
    return dh;
}

// A row's values as the program shows them, joined by '|'.
QString row(TestDb &db, const QString &sql)
{
    QStringList cells;
    for (const QVariant &v : db.dm()->connection.rows(sql).value(0))
        cells << (v.isNull() ? u"null"_s : Dataset::toText(v));
    return cells.join(u'|');
}
} // namespace

class BothEnginesTest : public QObject {
    Q_OBJECT
private slots:
    void checkoutPosts_data() { addEngineRows(); }
    void checkoutPosts()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        const QString dh = billWith(dm, {u"6901"_s, u"6901"_s, u"6902"_s});
        QCOMPARE(dh, numberFor(today, 1));
        dm.billLines->last();
        changeLine(dm, D("2"), D("50"), D("100"), u"金卡"_s);
        const Totals t = totals(*dm.billLines);
        QCOMPARE(t.amount.toString(), u"122.14"_s);
        const Header h = SalesFx::header(dh, t);
        QCOMPARE(checkout(dm, Mode::New, h, t.amount.round1(), D("100"), today), dh);

        QCOMPARE(row(db, u"SELECT shbj, hjje, hjsl, bcjf FROM xsglz"_s), u"已审核|122.14|4|122.14"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(je), sum(maoli) FROM xsfx"_s), u"3|122.14|46.14"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s), u"3"_s);
        QCOMPARE(row(db, u"SELECT kcsl, kcjg, kcje FROM sp WHERE txm='6901'"_s), u"8|8|64"_s);
        QCOMPARE(row(db, u"SELECT kcsl, kcje FROM sp WHERE txm='6902'"_s), u"3|90"_s);
        QCOMPARE(row(db, u"SELECT qk, bz FROM ysfx"_s), u"22.1|销售欠款"_s);
        QCOMPARE(row(db, u"SELECT zjf, zxf FROM kh WHERE bm='8001'"_s), u"222.14|122.1"_s);
        // The next bill counts on.
        QCOMPARE(*firstNumber(dm, today), numberFor(today, 2));
    }

    // Hold, retrieve, delete a line and add one, abandon: the pending marks come back.
    void holdAndSettle_data() { addEngineRows(); }
    void holdAndSettle()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        const QString dh = billWith(dm, {u"6901"_s, u"6902"_s});
        QCOMPARE(hold(dm, Mode::New, SalesFx::header(dh, totals(*dm.billLines)), today), dh);
        QCOMPARE(row(db, u"SELECT shbj FROM xsglz"_s), u"未审核"_s);
        openHeldLines(dm, dh);
        dm.salesBills->reopen(u"SELECT * FROM xsglz WHERE dh='%1'"_s.arg(dh));
        dm.billLines->first();
        deleteLine(dm, Mode::Modify, dh);
        appendLine(dm, dh, lookupGoods(dm, u"6903"_s), D("0.9"), u"金卡"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='ds'"_s), u"1"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='dz'"_s), u"1"_s);
        settlePending(dm);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s), u"2"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc"_s), u"2"_s);
        QCOMPARE(row(db, u"SELECT kcsl FROM sp WHERE txm='6901'"_s), u"10"_s);
    }

    // The goods and member lists open, count, sort and search alike.
    void lists_data() { addEngineRows(); }
    void lists()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        Dataset *sp = dm.goods;
        sp->reopen(u"select*from sp order by xj desc"_s);
        QCOMPARE(sp->recordCount(), 3);
        QCOMPARE(sp->text(u"txm"_s), u"6902"_s);
        QCOMPARE(sp->dec(u"xj"_s).toString(), u"50"_s);
        GoodsNames::of(dm);   // the search function the pickers use
        sp->reopen(u"SELECT * FROM sp where id in (SELECT id FROM goods_found('枕', '69'))"_s);
        QCOMPARE(sp->recordCount(), 1);
        QCOMPARE(sp->text(u"ppgg"_s), u"纯棉枕套"_s);
        Dataset *kh = dm.members;
        kh->reopen(u"select*from kh where mc like '%三%' order by id"_s);
        QCOMPARE(kh->recordCount(), 1);
        kh->edit();
        kh->setField(u"lxdh"_s, u"13800000000"_s);
        kh->post();
        QCOMPARE(row(db, u"SELECT lxdh FROM kh WHERE bm='8001'"_s), u"13800000000"_s);
    }

    // Purchases at average cost, a return to the supplier, and the un-audit.
    void purchases_data() { addEngineRows(); }
    void purchases()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        using namespace StockPostings;
        StockPostings::Line l{SalesFx::today(), u"甲厂"_s, u"王五"_s, {u"6901"_s, u"纯棉枕套"_s, u"个"_s}, D("9.5"), D("10"), D("95"), {}};
        add(dm, Kind::Purchase, l);
        // 10 at 8 (80) + 10 at 9.5 (95) = 20 worth 175: 8.75 each.
        QCOMPARE(row(db, u"SELECT kcsl, kcjg, kcje FROM sp WHERE txm='6901'"_s), u"20|8.75|175"_s);
        l.sl = D("-4");
        l.je = D("-38");
        add(dm, Kind::Purchase, l);
        QCOMPARE(row(db, u"SELECT kcsl, kcje FROM sp WHERE txm='6901'"_s), u"16|137"_s);
        // A purchase of goods no longer there makes them again in "未知".
        l.key = {u"7001"_s, u"新枕芯"_s, u"个"_s};
        l.sl = D("3");
        l.je = D("30");
        add(dm, Kind::Purchase, l);
        QCOMPARE(row(db, u"SELECT lb, kcsl, kcje FROM sp WHERE txm='7001'"_s), u"未知|3|30"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(je) FROM cgfx WHERE shbj='已审核'"_s), u"3|87"_s);
        Dataset *list = listOf(dm, Kind::Purchase);
        list->reopen(u"select*from cgfx order by id"_s);
        list->first();
        QCOMPARE(StockPostings::unaudit(dm, Kind::Purchase), StockPostings::Unaudit::Done);
        QCOMPARE(row(db, u"SELECT kcsl, kcje FROM sp WHERE txm='6901'"_s), u"6|42"_s);
    }

    // A debt entered by hand, repaid in two parts: it falls, then goes at zero; the
    // un-audit brings it back.
    void debtsAndRepayments_data() { addEngineRows(); }
    void debtsAndRepayments()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        using namespace Debts;
        const QDate today = SalesFx::today();
        const QString dh = *firstNumber(dm, Receivables, today);
        QCOMPARE(dh, numberFor(Receivables, today, 1));
        saveDebt(dm, Receivables, Debts::Mode::New, {dh, today, {u"8001"_s, u"张三"_s}, D("100.5"), u"王五"_s, {}}, today);
        QCOMPARE(*firstNumber(dm, Receivables, today), numberFor(Receivables, today, 2));
        dm.customerRepayments->reopen(u"select*from skfx order by id"_s);
        saveRepayment(dm, Receivables, Debts::Mode::New, {today, dh, {u"8001"_s, u"张三"_s}, D("60"), u"王五"_s, {}});
        QCOMPARE(owedOn(dm, Receivables, dh).toString(), u"40.5"_s);
        saveRepayment(dm, Receivables, Debts::Mode::New, {today, dh, {u"8001"_s, u"张三"_s}, D("40.5"), u"王五"_s, {}});
        QCOMPARE(row(db, u"SELECT count(*) FROM ysfx"_s), u"0"_s);
        dm.customerRepayments->reopen(u"select*from skfx order by id"_s);
        dm.customerRepayments->last();
        QCOMPARE(Debts::unaudit(dm, Receivables), Debts::Unaudit::Done);
        QCOMPARE(row(db, u"SELECT dh, qk FROM ysfx"_s), dh + u"|40.5"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(je) FROM skfx WHERE shbj='已审核'"_s), u"1|60"_s);
    }
};

ODV_TEST(BothEnginesTest)
#include "tst_bothengines.moc"
