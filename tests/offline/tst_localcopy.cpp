#include "FaultProxy.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/offline/CopyKeeper.h"
#include "data/offline/LocalCopy.h"
#include "data/OfflineServer.h"
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The counter's local copy: made whole from the server, then kept to the server's rows by
// what changed (inserts, updates, deletes) and nothing more; a writer whose transaction
// is still open while a later one commits is not passed over; operators log in offline
// only with the password they last used online here and the right to sell.
class LocalCopyTest : public QObject {
    Q_OBJECT

    struct Shop {
        PgServer::TempDb db;
        Connection c;
        Shop()
        {
            Schema::createServerDatabase(db.conninfo());
            OfflineServer::prepare(db.conninfo());
            c.open(db.location(), {});
            c.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,xj,kcsl,kcjg,jfjs,ztbj) VALUES "
                   u"('6901','纯棉枕套','个','床品',12.3,10,8,1,'打折'),('6902','蚕丝被','床','床品',50,5,30,0.5,'不打折'),"
                   u"('6903','毛巾','条','毛巾',10.05,7,7,1,'打折')"_s);
            c.exec(u"INSERT INTO kh (bm,mc,dj,zk,zjf,zxf,ztbj) VALUES ('8001','张三','金卡',0.9,100,0,'可用')"_s);
            c.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9)"_s);
            c.exec(u"INSERT INTO yg (xm,xb) VALUES ('王五','男')"_s);
        }
    };

    // The copied rows of a table, one text a row, in id order.
    static QStringList rowsOf(Connection &c, const QString &sql)
    {
        QStringList out;
        for (const QVariantList &r : c.rows(sql)) {
            QStringList v;
            for (const QVariant &x : r)
                v << Dataset::toText(x);
            out << v.join(u'|');
        }
        return out;
    }

    static void sameRows(Connection &server, Connection &local, const QString &columns, const QString &table)
    {
        const QString sql = u"SELECT id, %1 FROM %2 ORDER BY id"_s.arg(columns, table);
        QCOMPARE(rowsOf(local, sql), rowsOf(server, sql));
    }

private slots:
    void init() { ODV_NEED_SERVER(); }

    void firstCopyThenChanges()
    {
        Shop shop;
        QTemporaryDir dir;
        LocalCopy copy(dir.filePath(u"copy.mdb"_s), shop.db.conninfo());
        QVERIFY(!copy.refreshedAt().isValid());
        const LocalCopy::Figures first = copy.refresh();
        QVERIFY(first.whole);
        QVERIFY(copy.refreshedAt().isValid());

        Connection local;
        local.open(copy.path(), LocalCopy::key());
        const QString goods = u"txm, ppgg, dw, xj, kcsl, kcjg, jfjs, ztbj"_s;
        const QString members = u"bm, mc, dj, zk, zjf, zxf, ztbj"_s;
        sameRows(shop.c, local, goods, u"sp"_s);
        sameRows(shop.c, local, members, u"kh"_s);
        QCOMPARE(local.scalar(u"SELECT dybz3 || '/' || dy FROM danwei"_s).toString(), u"谢谢惠顾/不打印"_s);

        // A sale, a price change, a new member, a removed goods, new receipt texts.
        shop.c.exec(u"UPDATE sp SET kcsl=kcsl-2 WHERE txm='6901'"_s);
        shop.c.exec(u"UPDATE sp SET xj=49.5 WHERE txm='6902'"_s);
        shop.c.exec(u"DELETE FROM sp WHERE txm='6903'"_s);
        shop.c.exec(u"INSERT INTO kh (bm,mc,dj,zk,zjf,zxf,ztbj) VALUES ('8002','李四','金卡',0.9,0,0,'不可用')"_s);
        shop.c.exec(u"UPDATE danwei SET dybz3='欢迎', qiezhi=1"_s);
        const LocalCopy::Figures next = copy.refresh();
        QVERIFY(!next.whole);
        QCOMPARE(next.rows, 5);   // only what changed
        sameRows(shop.c, local, goods, u"sp"_s);
        sameRows(shop.c, local, members, u"kh"_s);
        QCOMPARE(local.scalar(u"SELECT dybz3 || '/' || qiezhi FROM danwei"_s).toString(), u"欢迎/1"_s);
        QCOMPARE(copy.refresh().rows, 0);
    }

    // A transaction that stamped its row first but commits after a later one: the refresh
    // between the two commits takes the later one, the next takes the slower one.
    void slowWriterIsNotPassedOver()
    {
        Shop shop;
        QTemporaryDir dir;
        LocalCopy copy(dir.filePath(u"copy.mdb"_s), shop.db.conninfo());
        copy.refresh();
        Connection slow, quick;
        slow.open(shop.db.location(), {});
        quick.open(shop.db.location(), {});
        slow.begin();
        slow.exec(u"UPDATE sp SET xj=1 WHERE txm='6901'"_s);
        quick.exec(u"UPDATE sp SET xj=2 WHERE txm='6902'"_s);
        copy.refresh();
        Connection local;
        local.open(copy.path(), LocalCopy::key());
        QCOMPARE(local.scalar(u"SELECT xj FROM sp WHERE txm='6902'"_s).value<Decimal>().toString(), u"2"_s);
        QCOMPARE(local.scalar(u"SELECT xj FROM sp WHERE txm='6901'"_s).value<Decimal>().toString(), u"12.3"_s);
        slow.commit();
        QCOMPARE(copy.refresh().rows, 1);
        QCOMPARE(local.scalar(u"SELECT xj FROM sp WHERE txm='6901'"_s).value<Decimal>().toString(), u"1"_s);
    }

    // On a thread of its own the copy follows the server; a server that takes the bytes
    // and never answers is given up on within the limit, and followed again once back.
    void keptFreshInTheBackground()
    {
        Shop shop;
        FaultProxy proxy(shop.db.conninfo());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"copy.mdb"_s);
        CopyKeeper keeper(path, proxy.conninfo(), 100, 1500);
        QTRY_VERIFY(keeper.status().answering);
        Connection local;
        local.open(path, LocalCopy::key());
        auto price = [&] { return local.scalar(u"SELECT xj FROM sp WHERE txm='6901'"_s).value<Decimal>().toString(); };
        shop.c.exec(u"UPDATE sp SET xj=77 WHERE txm='6901'"_s);
        QTRY_COMPARE(price(), u"77"_s);
        proxy.blackhole(true);
        proxy.cut();
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.status().answering, 15000);
        const QDateTime seen = keeper.status().refreshedAt;
        shop.c.exec(u"UPDATE sp SET xj=78 WHERE txm='6901'"_s);
        QTest::qWait(300);
        QCOMPARE(price(), u"77"_s);
        proxy.blackhole(false);
        QTRY_COMPARE_WITH_TIMEOUT(price(), u"78"_s, 15000);
        QVERIFY(keeper.status().answering);
        QVERIFY(keeper.status().refreshedAt > seen);
    }

    void operatorsOffline()
    {
        Shop shop;
        shop.c.exec(u"INSERT INTO quanxian (yh, qx) VALUES ('收银员', '销售管理'), ('库管', '采购管理')"_s);
        QTemporaryDir dir;
        LocalCopy copy(dir.filePath(u"copy.mdb"_s), shop.db.conninfo());
        copy.refresh();
        copy.rememberLogin(u"收银员"_s, u"abc"_s);
        copy.rememberLogin(u"库管"_s, u"xyz"_s);
        QVERIFY(copy.mayLogIn(u"收银员"_s, u"abc"_s));
        QVERIFY(!copy.mayLogIn(u"收银员"_s, u"ABC"_s));
        QVERIFY(!copy.mayLogIn(u"库管"_s, u"xyz"_s));          // may not sell
        QVERIFY(!copy.mayLogIn(u"系统管理员"_s, u"888"_s));     // never logged in here
        // A new password online replaces the one kept; the right taken away goes with the refresh.
        copy.rememberLogin(u"收银员"_s, u"new"_s);
        QVERIFY(!copy.mayLogIn(u"收银员"_s, u"abc"_s));
        QVERIFY(copy.mayLogIn(u"收银员"_s, u"new"_s));
        shop.c.exec(u"DELETE FROM quanxian WHERE yh='收银员'"_s);
        copy.refresh();
        QVERIFY(!copy.mayLogIn(u"收银员"_s, u"new"_s));
    }
};

ODV_TEST(LocalCopyTest)
#include "tst_localcopy.moc"
