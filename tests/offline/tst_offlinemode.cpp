#include "FaultProxy.h"
#include "OfflineFixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/DataModule.h"
#include "data/offline/OfflineMode.h"
#include <QTemporaryDir>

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
        OfflineFixture::checkServer(shop, sold);
    }
};

ODV_TEST(OfflineModeTest)
#include "tst_offlinemode.moc"
