#include "FaultProxy.h"
#include "OfflineFixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/OfflineServer.h"
#include "data/offline/OfflineMode.h"
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;

// The counter's link: online while the server answers; offline at a lost connection, with
// bills saved to the journal and counted as waiting (also across a restart of the
// program); back online by itself once the server answers and every bill is on it.
class OfflineModeTest : public QObject {
    Q_OBJECT

    static OfflineMode::Sending throughCheckout(const QString &conninfo)
    {
        auto dm = std::make_shared<DataModule>(u"server:"_s + conninfo);
        return {&dm->connection, OfflineFixture::checkoutApply(*dm), dm};
    }

private slots:
    void init() { ODV_NEED_SERVER(); }

    void offlineAndBack()
    {
        OfflineFixture::Shop shop;
        FaultProxy proxy(shop.db.conninfo());
        QTemporaryDir dir;
        OfflineMode::Options o;
        o.copyPath = dir.filePath(u"copy.mdb"_s);
        o.journalPath = dir.filePath(u"bills.journal"_s);
        o.conninfo = proxy.conninfo();
        o.counter = u"counter1"_s;
        o.intervalMs = 200;
        o.roundTripLimitMs = 2000;
        o.numbersPerBlock = 10;
        const QDate today = QDate::currentDate();
        QRandomGenerator rng(5);
        std::vector<OfflineBill> sold;
        {
            auto mode = std::make_unique<OfflineMode>(o, throughCheckout);
            QTRY_VERIFY(mode->status().rounds > 0);
            QVERIFY(!mode->status().offline);
            QVERIFY(mode->status().copySeenAt.isValid());
            QVERIFY(mode->nextNumber(today).has_value());

            proxy.refuse(true);
            mode->connectionLost();
            QVERIFY(mode->status().offline);
            for (int i = 0; i < 3; ++i)
                sold.push_back(mode->save(OfflineFixture::randomBill(rng, today)));
            QCOMPARE(mode->status().waiting, 3);
            const int rounds = mode->status().rounds;
            QTRY_VERIFY(mode->status().rounds >= rounds + 2);
            QVERIFY(mode->status().offline);
            QVERIFY(!mode->status().why.isEmpty());
            QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz"_s), 0);
        }
        // The program ends and starts again, still offline: the bills still wait.
        auto mode = std::make_unique<OfflineMode>(o, throughCheckout);
        QVERIFY(mode->status().offline);
        QCOMPARE(mode->status().waiting, 3);
        sold.push_back(mode->save(OfflineFixture::randomBill(rng, today)));
        QCOMPARE(mode->status().waiting, 4);

        proxy.refuse(false);
        QTRY_VERIFY_WITH_TIMEOUT(!mode->status().offline, 15000);
        QCOMPARE(mode->status().waiting, 0);
        mode.reset();
        OfflineFixture::checkServer(shop.c, sold);
    }

    // The server itself restarted, or stopped for a while, as the link sends a day's
    // journal: the sending stops at the lost connection and goes on once the server is
    // back, every bill once.
    void serverGoneWhileSending_data()
    {
        QTest::addColumn<int>("stoppedMs");   // 0: restarted at once
        QTest::newRow("restarted") << 0;
        QTest::newRow("stopped for 2 s") << 2000;
    }

    void serverGoneWhileSending()
    {
        QFETCH(int, stoppedMs);
        PgServer::PrivateServer server;
        QVERIFY(!server.conninfo().isEmpty());
        Schema::createServerDatabase(server.conninfo());
        OfflineServer::prepare(server.conninfo());
        Connection shop;
        shop.open(u"server:"_s + server.conninfo(), {});
        OfflineFixture::seedShop(shop);
        QTemporaryDir dir;
        OfflineMode::Options o;
        o.copyPath = dir.filePath(u"copy.mdb"_s);
        o.journalPath = dir.filePath(u"bills.journal"_s);
        o.conninfo = server.conninfo() + u" application_name=counter1"_s;
        o.counter = u"counter1"_s;
        o.intervalMs = 100;
        o.roundTripLimitMs = 3000;
        const QDate today = QDate::currentDate();
        std::vector<OfflineBill> sold;
        {
            Journal journal(o.journalPath);
            journal.claimNumbers(shop, o.counter, today, 200);
            QRandomGenerator rng(9);
            for (int i = 0; i < 150; ++i)
                sold.push_back(journal.record(OfflineFixture::randomBill(rng, today)));
        }
        auto mode = std::make_unique<OfflineMode>(o, throughCheckout);
        QVERIFY(mode->status().offline);
        auto onServer = [&] { return shop.scalar(u"SELECT count(*) FROM xsglz"_s).toInt(); };
        QTRY_VERIFY_WITH_TIMEOUT(onServer() >= 10, 30000);
        if (stoppedMs == 0) {
            QVERIFY(server.restart());
        } else {
            QVERIFY(server.stop());
            QTRY_VERIFY_WITH_TIMEOUT(mode->status().offline && !mode->status().why.isEmpty(), 10000);
            QVERIFY(mode->status().waiting > 0);
            QThread::msleep(stoppedMs);
            QVERIFY(server.start());
        }
        // The restart fell in the sending (the link had not sent all when it came back).
        shop.close();
        shop.open(u"server:"_s + server.conninfo(), {});
        const int beforeBack = onServer();
        QVERIFY2(beforeBack < 150, qPrintable(QString::number(beforeBack)));
        QTRY_VERIFY_WITH_TIMEOUT(!mode->status().offline, 60000);
        QCOMPARE(mode->status().waiting, 0);
        mode.reset();
        OfflineFixture::checkServer(shop, sold);
    }
};

ODV_TEST(OfflineModeTest)
#include "tst_offlinemode.moc"
