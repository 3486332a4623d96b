#include "Fixture.h"
#include "GoldenDump.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "stock/logic/StockPostings.h"

using namespace Qt::StringLiterals;
using namespace StockPostings;

namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

Line line(const QString &txm, const QString &ppgg, const QString &dw, const char *jg, const char *sl,
          const QString &party, int day)
{
    Line l;
    l.rq = QDate(2026, 11, day);
    l.party = party;
    l.jsr = u"王'五"_s;
    l.key = {txm, ppgg, dw};
    l.jg = D(jg);
    l.sl = D(sl);
    l.je = (l.jg * l.sl).round2();
    l.bz = u"备注%1"_s.arg(day);
    return l;
}
} // namespace

// Every kind of stock posting on one small fixture, the whole database compared with the
// rows these postings wrote before they ran on statements of their own: amounts, average
// costs, marks and the order of rows stay as they were, on both engines.
class StockScenarioTest : public QObject {
    Q_OBJECT
private slots:
    void everyPosting_data() { addEngineRows(); }
    void everyPosting()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje) VALUES "
                u"('6901','枕套','个','床品',12,20,10,10,100),"
                u"('6902','毛巾','条','毛巾',5,8,10,4,40),"
                u"('6903','浴巾','箱','毛巾',60,90,5,48,240),"
                u"('6903','浴巾','条','毛巾',5,8,3,4.5,13.5),"
                u"('6904','拖鞋','双','鞋',3,6,-2,3,-6),"
                u"('it''s','引号','个','床品',1,2,1,1,1)"_s);
        for (Kind k : {Kind::Purchase, Kind::StockIn, Kind::StockOut})
            listOf(dm, k)->reopen(QStringList{u"SELECT * FROM "_s + tableOf(k), u"order by id"_s});

        // Purchases: at average cost (a third of a cent), on stock below zero, of goods no
        // row has, a return; the return un-audited and saved again changed.
        const qint64 first = add(dm, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "3.33", "3", u"甲厂"_s, 1)).document;
        add(dm, Kind::Purchase, line(u"6904"_s, u"拖鞋"_s, u"双"_s, "3.5", "6", u"甲厂"_s, 2));
        add(dm, Kind::Purchase, line(u"N'1"_s, u"新品"_s, u"套"_s, "12.5", "4", u"乙'厂"_s, 3));
        const qint64 ret = add(dm, Kind::Purchase, line(u"6902"_s, u"毛巾"_s, u"条"_s, "5", "-3", u"甲厂"_s, 4)).document;
        QCOMPARE(unaudit(dm, Kind::Purchase, ret), Unaudit::Done);
        QCOMPARE(unaudit(dm, Kind::Purchase, ret), Unaudit::AlreadyUnaudited);
        modify(dm, Kind::Purchase, ret, line(u"6902"_s, u"毛巾"_s, u"条"_s, "4.75", "-2", u"甲厂"_s, 5));
        // The first purchase un-audited: its goods back to what they held.
        QCOMPARE(unaudit(dm, Kind::Purchase, first), Unaudit::Done);

        // Other stock-in and stock-out at cost; an un-audit whose goods row has gone makes
        // it again, marked.
        add(dm, Kind::StockIn, line(u"6902"_s, u"毛巾"_s, u"条"_s, "6", "5", u"盘盈"_s, 6));
        const qint64 in = add(dm, Kind::StockIn, line(u"it's"_s, u"引号"_s, u"个"_s, "1", "2.5", u"盘盈"_s, 7)).document;
        QCOMPARE(unaudit(dm, Kind::StockIn, in), Unaudit::Done);
        add(dm, Kind::StockOut, line(u"6903"_s, u"浴巾"_s, u"箱"_s, "48", "1", u"报损"_s, 8));
        const qint64 out = add(dm, Kind::StockOut, line(u"7001"_s, u"靠垫"_s, u"个"_s, "3", "2", u"报损"_s, 9)).document;
        db.exec(u"DELETE FROM sp WHERE txm='7001'"_s);
        QCOMPARE(unaudit(dm, Kind::StockOut, out), Unaudit::Done);

        // Restock, conversion into an existing and a new unit, zeroing a category.
        Dataset *kc = dm.stockView;
        kc->reopen(u"SELECT * FROM sp ORDER BY id"_s);
        kc->setCurrentIndex(1);
        restock(dm, kc->currentRowid(), {QDate(2026, 11, 10), u"乙'厂"_s, u"系统管理员"_s, D("4.4"), D("7")});
        kc->reopen(u"SELECT * FROM sp ORDER BY id"_s);
        kc->setCurrentIndex(2);
        const qint64 box = kc->currentRowid();
        convert(dm, {box, D("1"), {u"6903"_s, u"浴巾"_s, u"条"_s}, D("12")});
        convert(dm, {box, D("1"), {u"6903"_s, u"浴巾"_s, u"块"_s}, D("24")});
        kc->reopen(u"select * from sp\nwhere lb='鞋'"_s);
        QCOMPARE(zero(dm, {kc->currentRowid()}), 1);
        QCOMPARE(kc->dec(u"kcsl"_s), Decimal());   // the open list followed

        ODV_COMPARE_GOLDEN(dm.connection, "stock", "postings.txt");
    }
};

ODV_TEST(StockScenarioTest)
#include "tst_stockscenario.moc"
