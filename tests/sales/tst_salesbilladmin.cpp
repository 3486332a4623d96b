#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "sales/logic/SalesBill.h"
#include "sales/logic/SalesBillAdmin.h"

using namespace Qt::StringLiterals;
using namespace SalesBill;
using SalesBillAdmin::Outcome;

namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// A settled bill for 张三: one 6901 at 12.34 (5 points) and two 6902 at 50, paid 100 of
// the 112.3 due, so a receivable of 12.3 stays. Answers the bill's header row.
qint64 settled(TestDb &db)
{
    DataModule &dm = *db.dm();
    SalesFx::Keyed k = SalesFx::Keyed::fresh(dm);
    k.add(u"6901"_s);
    k.change(0, "1", "12.34", "12.34");
    k.zk = D("1");
    k.add(u"6902"_s);
    k.change(1, "2", "50", "100");
    Header h = SalesFx::header(k.dh, k.totals());
    h.bcjf = D("5");
    checkout(dm, Mode::New, h, h.hjje.round1(), D("100"), SalesFx::today());
    return SalesFx::billId(db, k.dh);
}
} // namespace

// Un-audit and delete of saved sales bills, on the data module alone.
class SalesBillAdminTest : public QObject {
    Q_OBJECT
private slots:
    // The posting comes back exactly: spending by the 112.3 the checkout added (not the
    // 112.34 total), points by the bill's 5, stock at cost; details and receivable go;
    // the lines stay saved for the counter. A second un-audit changes nothing.
    void unauditReversesTheCheckout()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const qint64 id = settled(db);
        const QString dh = SalesFx::text(db, u"SELECT dh FROM xsglz"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"105.0|112.3"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT count(*) FROM ysfx"_s), u"1"_s);
        // The lists over the tables it changes follow by themselves.
        dm.salesBills->reopen(u"SELECT * FROM xsglz"_s);
        dm.salesDetails->reopen(u"SELECT * FROM xsfx"_s);
        QCOMPARE(dm.salesDetails->recordCount(), 2);

        std::optional<StockRules::GoodsKey> posted;
        QCOMPARE(SalesBillAdmin::unaudit(dm, id, &posted), Outcome::Done);
        QCOMPARE(SalesFx::text(db, u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"100.0|0.0"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT group_concat(kcsl||'/'||kcje, ',') FROM (SELECT kcsl, kcje FROM sp ORDER BY id)"_s), u"10.0/80.0,5.0/150.0,3.0/21.0"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT count(*) FROM xsfx"_s), u"0"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT count(*) FROM ysfx"_s), u"0"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT shbj FROM xsglz"_s), u"未审核"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT group_concat(bj, ',') FROM xsglc WHERE dh='%1'"_s.arg(dh)), u"yz,yz"_s);
        dm.salesBills->refreshIfOutdated();
        dm.salesDetails->refreshIfOutdated();
        QCOMPARE(dm.salesBills->text(u"shbj"_s), u"未审核"_s);
        QVERIFY(dm.salesDetails->isOpen() && dm.salesDetails->isEmpty());
        QVERIFY(posted);
        QCOMPARE(posted->txm, u"6902"_s);

        const QString before = SalesFx::snapshot(db);
        QCOMPARE(SalesBillAdmin::unaudit(dm, id), Outcome::AlreadyUnaudited);
        QCOMPARE(SalesFx::snapshot(db), before);
    }

    // Stock comes back by goods key to the first goods row of the key; a key no goods row
    // has any more is created again in "未知" at the line's cost.
    void unauditStockByGoodsKey()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const qint64 id = settled(db);
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,kcsl,kcjg,kcje) VALUES ('6901','纯棉枕套','个','床品',1,8,8)"_s);
        db.exec(u"DELETE FROM sp WHERE txm='6902'"_s);
        QCOMPARE(SalesBillAdmin::unaudit(dm, id), Outcome::Done);
        QCOMPARE(SalesFx::text(db, u"SELECT group_concat(kcsl, ',') FROM (SELECT kcsl FROM sp WHERE txm='6901' ORDER BY id)"_s),
                 u"10.0,1.0"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT lb||'|'||ztbj||'|'||ppgg||'|'||dw||'|'||kcsl||'|'||kcjg||'|'||kcje FROM sp WHERE txm='6902'"_s),
                 u"未知|未知|蚕丝被|床|2.0|30.0|60.0"_s);
    }

    // Refusals change nothing: a repayment names the bill (un-audit and delete), the
    // member is gone (un-audit).
    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("del");
        QTest::addColumn<int>("outcome");
        const QString repaid = u"INSERT INTO skfx (shbj,rq,dh,hybm,hymc,je) SELECT '已审核',rq,dh,hybm,hymc,5 FROM xsglz"_s;
        QTest::newRow("repaid, un-audit") << repaid << false << int(Outcome::Repaid);
        QTest::newRow("repaid, delete") << repaid << true << int(Outcome::Repaid);
        QTest::newRow("member renamed") << u"UPDATE kh SET mc='张三丰' WHERE bm='8001'"_s << false << int(Outcome::NoMember);
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(bool, del);
        QFETCH(int, outcome);
        TestDb db;
        SalesFx::seed(db);
        const qint64 id = settled(db);
        db.exec(setup);
        const QString before = SalesFx::snapshot(db);
        QCOMPARE(int(del ? SalesBillAdmin::deleteBill(*db.dm(), id) : SalesBillAdmin::unaudit(*db.dm(), id)), outcome);
        QCOMPARE(SalesFx::snapshot(db), before);
    }

    // Delete takes the bill with its lines, details and receivable; stock and the member's
    // totals stay as the checkout left them.
    void deleteLeavesStockAndMember()
    {
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const qint64 id = settled(db);
        dm.salesBills->reopen(u"SELECT * FROM xsglz"_s);
        const QString stock = SalesFx::text(db, u"SELECT group_concat(kcsl||'/'||kcje, ',') FROM (SELECT kcsl, kcje FROM sp ORDER BY id)"_s);
        QCOMPARE(SalesBillAdmin::deleteBill(dm, id), Outcome::Done);
        for (const char *t : {"xsglz", "xsglc", "xsfx", "ysfx"})
            QCOMPARE(SalesFx::text(db, u"SELECT count(*) FROM "_s + QString::fromLatin1(t)), u"0"_s);
        QCOMPARE(SalesFx::text(db, u"SELECT group_concat(kcsl||'/'||kcje, ',') FROM (SELECT kcsl, kcje FROM sp ORDER BY id)"_s), stock);
        QCOMPARE(SalesFx::text(db, u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"105.0|112.3"_s);
        dm.salesBills->refreshIfOutdated();
        QVERIFY(dm.salesBills->isEmpty());
        // A bill already gone is told so, nothing changed.
        QCOMPARE(SalesBillAdmin::deleteBill(dm, id), Outcome::Gone);
        QCOMPARE(SalesBillAdmin::unaudit(dm, id), Outcome::Gone);
    }

    // A failure at any step leaves everything as it was.
    void allOrNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("del");
        QTest::newRow("un-audit, receivable") << u"BEFORE DELETE ON ysfx"_s << false;
        QTest::newRow("un-audit, header") << u"BEFORE UPDATE ON xsglz"_s << false;
        QTest::newRow("delete, header") << u"BEFORE DELETE ON xsglz"_s << true;
    }
    void allOrNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, del);
        TestDb db;
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        const qint64 id = settled(db);
        const QString before = SalesFx::snapshot(db);
        db.failOn(u"boom"_s, trigger, u"disk full"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, del ? SalesBillAdmin::deleteBill(dm, id) : SalesBillAdmin::unaudit(dm, id));
        QCOMPARE(SalesFx::snapshot(db), before);
        QVERIFY(!dm.connection.transactionDepth());
    }
};

ODV_TEST(SalesBillAdminTest)
#include "tst_salesbilladmin.moc"
