#include "FaultProxy.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/Connection.h"
#include <QElapsedTimer>

using namespace Qt::StringLiterals;

// The fault proxy between the program's own connection and the test server: what passes
// is held for the delay set, a cut ends the connections (the next one is made afresh), a
// blackhole takes the connection and never answers (a connect timeout ends the wait),
// and a refusal shuts every new one at once.
class FaultProxyTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    void delayEachWay()
    {
        FaultProxy proxy(PgServer::adminConninfo());
        QVERIFY(proxy.isRunning());
        Connection c;
        c.open(u"server:"_s + proxy.conninfo(), {});
        QCOMPARE(c.scalar(u"SELECT 40+2"_s).toInt(), 42);
        auto timed = [&](int value) {
            QElapsedTimer t;
            t.start();
            const int got = c.scalar(u"SELECT ?+0"_s, {value}).toInt();
            const qint64 ms = t.elapsed();
            return std::pair(got, ms);
        };
        QCOMPARE(proxy.delay(40, 60), u"ok"_s);
        // Each round trip takes at least both delays; the answers are still right.
        const auto [slow, slowMs] = timed(7);
        QCOMPARE(slow, 7);
        QVERIFY2(slowMs >= 100, qPrintable(u"%1 ms"_s.arg(slowMs)));
        QCOMPARE(proxy.clear(), u"ok"_s);
        const auto [quick, quickMs] = timed(8);
        QCOMPARE(quick, 8);
        QVERIFY2(quickMs < 100, qPrintable(u"%1 ms"_s.arg(quickMs)));
    }

    void cutEndsTheWorkInFlight()
    {
        FaultProxy proxy(PgServer::adminConninfo());
        Connection c;
        c.open(u"server:"_s + proxy.conninfo(), {});
        c.begin();
        QCOMPARE(c.scalar(u"SELECT 1"_s).toInt(), 1);
        QCOMPARE(proxy.cut(), u"ok"_s);
        try {
            c.scalar(u"SELECT 2"_s);
            QFAIL("a statement went through a cut connection");
        } catch (const DbError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        }
        try {
            c.rollback();
        } catch (const DbError &) {
        }
        // Outside the transaction the connection is made again through the proxy.
        QCOMPARE(c.scalar(u"SELECT 3"_s).toInt(), 3);
        QCOMPARE(proxy.accepted(), 2);
    }

    void blackholeAndRefusal()
    {
        FaultProxy proxy(PgServer::adminConninfo());
        const QString through = u"server:"_s + proxy.conninfo() + u" connect_timeout=2"_s;
        QCOMPARE(proxy.blackhole(true), u"ok"_s);
        QElapsedTimer t;
        t.start();
        Connection c;
        QVERIFY_THROWS_EXCEPTION(DbError, c.open(through, {}));
        // Taken, never answered: the client gives up at its own timeout, not at once.
        QVERIFY2(t.elapsed() >= 1500 && t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(proxy.blackhole(false), u"ok"_s);
        c.open(through, {});
        QCOMPARE(c.scalar(u"SELECT 4"_s).toInt(), 4);
        c.close();

        QCOMPARE(proxy.refuse(true), u"ok"_s);
        t.restart();
        QVERIFY_THROWS_EXCEPTION(DbError, c.open(through, {}));
        QVERIFY(t.elapsed() < 1500);
        QCOMPARE(proxy.refuse(false), u"ok"_s);
        c.open(through, {});
        QCOMPARE(c.scalar(u"SELECT 5"_s).toInt(), 5);
    }
};

ODV_TEST(FaultProxyTest)
#include "tst_faultproxy.moc"
