/*
 * Exercises Session and Operators directly on a TestDb, with no window. Session::start loads an
 * operator's rights from quanxian, Operators::grant replaces an operator's set, and
 * Operators::removeCurrent deletes the dataset's current operator together with its rights.
 * Triggers that RAISE(ABORT) make single statements fail, so the tests can check that grant and
 * removeCurrent throw DbError and leave the earlier rows whole.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "admin/logic/Operators.h"
#include "admin/logic/Session.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;
using R = Session::Right;

namespace {
const QString Clerk = u"店员 O'Hara"_s;

QStringList rightsOf(TestDb &db, const QString &name)
{
    QStringList out;
    for (const auto &r : db.dm()->connection.rows(u"SELECT qx FROM quanxian WHERE yh=? ORDER BY rowid"_s, {name}))
        out << r[0].toString();
    return out;
}

// The yhmm is empty; no test here logs in as this operator.
void addClerk(TestDb &db)
{
    db.dm()->connection.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, '')"_s, {Clerk});
}
} // namespace

// The session and the operator postings, without any window.
class RightsTest : public QObject {
    Q_OBJECT
private slots:
    void sessionReadsTheRightsOfItsOperator()
    {
        TestDb db;
        addClerk(db);
        Operators::grant(*db.dm(), Clerk, {R::Sales, R::StockPrices});
        // The same rights under a look-alike name must not count.
        Operators::grant(*db.dm(), Clerk + u"'"_s, {R::ZeroStock, R::Finance});

        Session &s = Session::current();
        s.start(*db.dm(), Clerk);
        QCOMPARE(s.operatorName(), Clerk);
        QVERIFY(!s.isAdministrator());
        // Every right is checked, so a stray grant shows up; the right's name labels any failure.
        for (R r : Session::allRights())
            QVERIFY2(s.has(r) == (r == R::Sales || r == R::StockPrices), qPrintable(Session::rightName(r)));
        // showsStockPrices and mayZeroStock follow the StockPrices and ZeroStock rights.
        QVERIFY(s.showsStockPrices());
        QVERIFY(!s.mayZeroStock());

        // The administrator gets both of those rights too.
        s.start(*db.dm(), Session::administratorName());
        QVERIFY(s.isAdministrator());
        QVERIFY(s.mayZeroStock() && s.showsStockPrices());
        QCOMPARE(Session::rightName(R::SystemSettings), u"系统设置"_s);
        QCOMPARE(Session::rightName(R::StockPrices), u"显示库存价格"_s);
    }

    // A grant replaces the whole set, in the dialog's order, once per right; a failing
    // statement leaves the previous set whole.
    void grantReplacesTheSet()
    {
        TestDb db;
        addClerk(db);
        DataModule &dm = *db.dm();
        // StockPrices is listed twice; the second call then replaces the first call's whole set.
        Operators::grant(dm, Clerk, {R::StockPrices, R::SystemSettings, R::StockPrices});
        Operators::grant(dm, Clerk, {R::ZeroStock, R::SystemSettings});
        // ZeroStock came first in the call yet is stored second.
        QCOMPARE(rightsOf(db, Clerk), (QStringList{u"系统设置"_s, u"库存归零"_s}));
        QVERIFY(Operators::holds(dm, Clerk, R::ZeroStock));
        QVERIFY(!Operators::holds(dm, Clerk, R::StockPrices));

        db.exec(u"CREATE TRIGGER stop BEFORE INSERT ON quanxian WHEN new.qx='财务管理' "
                u"BEGIN SELECT RAISE(ABORT, 'blocked'); END"_s);
        // The trigger aborts one insert; grant throws and leaves the earlier two rows.
        QVERIFY_THROWS_EXCEPTION(DbError, Operators::grant(dm, Clerk, Session::allRights()));
        QCOMPARE(rightsOf(db, Clerk), (QStringList{u"系统设置"_s, u"库存归零"_s}));
        db.exec(u"DROP TRIGGER stop"_s);

        Operators::grant(dm, Clerk, {});
        QVERIFY(rightsOf(db, Clerk).isEmpty());
        // Clearing the clerk leaves the administrator's nine rows.
        QCOMPARE(rightsOf(db, Session::administratorName()).size(), 9);
    }

    void removeTakesTheRightsAlong()
    {
        TestDb db;
        addClerk(db);
        DataModule &dm = *db.dm();
        Operators::grant(dm, Clerk, {R::Sales});
        Dataset *q = dm.operators;
        // Reopened so that the dataset holds both operators.
        q->reopen(u"select * from yhsz"_s);

        QVERIFY(q->locate(u"yhmc"_s, Session::administratorName()));
        // removeCurrent returns false for the administrator instead of throwing.
        QVERIFY(!Operators::removeCurrent(dm));
        QCOMPARE(q->recordCount(), 2);

        QVERIFY(q->locate(u"yhmc"_s, Clerk));
        db.exec(u"CREATE TRIGGER keep BEFORE DELETE ON yhsz BEGIN SELECT RAISE(ABORT, 'blocked'); END"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, Operators::removeCurrent(dm));
        // The aborted delete kept the clerk's right.
        QCOMPARE(rightsOf(db, Clerk), QStringList{u"销售管理"_s});
        db.exec(u"DROP TRIGGER keep"_s);

        // Reopened after the failed delete, before the clerk is located again.
        q->reopen(u"select * from yhsz"_s);
        QVERIFY(q->locate(u"yhmc"_s, Clerk));
        QVERIFY(Operators::removeCurrent(dm));
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(db.dm()->connection.scalar(u"SELECT count(*) FROM yhsz WHERE yhmc=?"_s, {Clerk}).toInt(), 0);
        QVERIFY(rightsOf(db, Clerk).isEmpty());
        QCOMPARE(rightsOf(db, Session::administratorName()).size(), 9);
    }
};

ODV_TEST(RightsTest)
#include "tst_rights.moc"
