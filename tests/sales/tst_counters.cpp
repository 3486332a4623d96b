#include "Fixture.h"
#include "PgServer.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "sales/logic/SalesBill.h"
#include "util/Decimal.h"
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>

using namespace Qt::StringLiterals;

// Several counters selling at once on one server database, each a process of its own
// driving the counter's posting as the window does (a bill's lines added one by one, then
// the checkout).
namespace {
// The goods and members the counters sell to. Member 8003 pays one yuan short every time
// (a debt of 1 per bill); the walk-in customer earns no points.
const char *const Codes[] = {"6901", "6902", "6903", "6904", "6905"};
const char *const Cards[] = {"8001", "8002", "8003", "0"};

void seedShop(Connection &c)
{
    c.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,jfjs,ztbj) VALUES "
           u"('6901','纯棉枕套','个','床品',7,12.30,100000,8,800000,1,'打折'),"
           u"('6902','蚕丝被','床','床品',28,50,100000,30,3000000,0.5,'不打折'),"
           u"('6903','毛巾','条','毛巾',6,10.05,100000,7,700000,1,'打折'),"
           u"('6904','床单','条','床品',20,39.9,100000,25,2500000,0.1,'打折'),"
           u"('6905','浴巾','条','毛巾',9,19.99,100000,11,1100000,1,'不打折')"_s);
    c.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,ztbj) VALUES "
           u"('8001','张三','男','金卡',0.9,100,0,'可用'),('8002','李四','女','银卡',0.95,0,0,'可用'),"
           u"('8003','王二','男','金卡',0.9,0,0,'可用')"_s);
    c.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9),('银卡',0.95)"_s);
    c.exec(u"INSERT INTO yg (xm,xb) VALUES ('王五','男')"_s);
}

// One counter: `bills` bills of one to four lines. On a lost connection it waits for the
// server and goes on with a new bill (the one in flight was not saved). Prints "OK n"
// with the bills it settled.
int counter(const QStringList &args)
{
    const QString location = args.value(0);
    const int bills = args.value(1).toInt();
    DataModule dm(location);
    QRandomGenerator rng(quint32(args.value(2).toUInt()));
    const QDate today = QDate::currentDate();
    int settled = 0, lost = 0;
    SalesBill::settlePending(dm);
    while (settled < bills) {
        try {
            const auto number = SalesBill::firstNumber(dm, today);
            if (!number)
                return 3;
            const QString card = QString::fromLatin1(Cards[rng.bounded(4)]);
            const Lookup::Member m = Lookup::member(dm.connection, card).value_or(Lookup::Member{});
            const QString level = card == u"0"_s ? SalesBill::WalkInLevel : m.level;
            const int lines = 1 + rng.bounded(4);
            SalesBill::Totals t;
            for (int l = 0; l < lines; ++l) {
                const SalesBill::Goods g = SalesBill::lookupGoods(dm, QString::fromLatin1(Codes[rng.bounded(5)]));
                SalesBill::appendLine(dm, *number, g, card == u"0"_s ? Decimal(1) : m.discount, level, t);
                t = SalesBill::totals(SalesBill::readLines(dm, SalesBill::Mode::New, *number));
            }
            SalesBill::Header h;
            h.dh = *number;
            h.rq = today;
            h.zhidan = u"系统管理员"_s;
            h.jsr = u"王五"_s;
            h.hybm = card;
            h.hymc = card == u"0"_s ? SalesBill::WalkInLevel : m.name;
            h.bcjf = t.points;
            h.hjsl = t.quantity;
            h.hjje = t.amount;
            const Decimal paid = card == u"8003"_s ? t.amount - Decimal(1) : t.amount;
            SalesBill::checkout(dm, SalesBill::Mode::New, h, t.amount, paid, today);
            ++settled;
        } catch (const DbError &e) {
            if (!e.isConnectionLost()) {
                std::fprintf(stderr, "counter failed: %s\n", e.message().toUtf8().constData());
                return 2;
            }
            // The server went away: wait until it answers, then clear what this counter
            // left pending and sell on.
            ++lost;
            for (int i = 0; i < 300 && !dm.connection.engine()->reconnect(); ++i)
                QThread::msleep(100);
            for (int i = 0; i < 50; ++i) {
                try {
                    SalesBill::settlePending(dm);
                    break;
                } catch (const DbError &) {
                    QThread::msleep(100);
                }
            }
        }
    }
    std::printf("OK %d %d\n", settled, lost);
    std::fflush(stdout);
    return 0;
}
const int registered = TestMain::registerChild("counter", counter);

// What the shop's figures must be after any number of settled bills, whoever sold them.
void checkFigures(Connection &c, qint64 expectBills)
{
    auto n = [&](const QString &sql) { return c.scalar(sql).toLongLong(); };
    auto d = [&](const QString &sql) { return Dataset::toText(c.scalar(sql)); };
    const qint64 headers = n(u"SELECT count(*) FROM xsglz"_s);
    if (expectBills >= 0)
        QCOMPARE(headers, expectBills);
    QCOMPARE(n(u"SELECT count(DISTINCT dh) FROM xsglz"_s), headers);
    QCOMPARE(n(u"SELECT count(*) FROM xsglz WHERE shbj<>'已审核'"_s), 0);
    // Every bill whole: its details add up to its header.
    QCOMPARE(n(u"SELECT count(*) FROM xsglz z WHERE hjje <> (SELECT coalesce(sum(je),0) FROM xsfx f WHERE f.dh=z.dh) "
               u"OR hjsl <> (SELECT coalesce(sum(sl),0) FROM xsfx f WHERE f.dh=z.dh)"_s), 0);
    QCOMPARE(n(u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s), n(u"SELECT count(*) FROM xsfx"_s));
    QCOMPARE(n(u"SELECT count(*) FROM xsfx f WHERE NOT EXISTS (SELECT 1 FROM xsglz z WHERE z.dh=f.dh)"_s), 0);
    // Stock: what was there less what the details took, goods by goods.
    QCOMPARE(n(u"SELECT count(*) FROM sp WHERE kcsl <> 100000 - (SELECT coalesce(sum(sl),0) FROM xsfx f WHERE f.txm=sp.txm)"_s),
             0);
    // Points and spending: what the bills added.
    QCOMPARE(n(u"SELECT count(*) FROM kh WHERE bm<>'0' AND (zjf <> (CASE bm WHEN '8001' THEN 100 ELSE 0 END) + "
               u"(SELECT coalesce(sum(bcjf),0) FROM xsglz z WHERE z.hybm=kh.bm) "
               u"OR zxf <> (SELECT coalesce(sum(hjje),0) FROM xsglz z WHERE z.hybm=kh.bm))"_s),
             0);
    // Debts: one yuan for each bill of member 8003.
    QCOMPARE(d(u"SELECT coalesce(sum(qk),0) FROM ysfx"_s), QString::number(n(u"SELECT count(*) FROM xsglz WHERE hybm='8003'"_s)));
    QCOMPARE(n(u"SELECT count(*) FROM ysfx"_s), n(u"SELECT count(*) FROM xsglz WHERE hybm='8003'"_s));
}

void startCounters(std::vector<std::unique_ptr<QProcess>> &ps, const QString &conninfo, int counters, int bills)
{
    for (int i = 0; i < counters; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString location = u"server:application_name=counter%1 "_s.arg(i + 1) + conninfo;
        TestMain::startChild(*p, "counter", {location, QString::number(bills), QString::number(1000 + i)});
        QVERIFY(p->waitForStarted());
        ps.push_back(std::move(p));
    }
}

int settledBy(QProcess &p)
{
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return out.startsWith(u"OK "_s) ? out.split(u' ').value(1).toInt() : -1;
}

} // namespace

class CountersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    // Four counters, 250 bills each, at once over the same goods and members.
    void fourCountersAtOnce()
    {
        PgServer::TempDb db;
        Schema::createServerDatabase(db.conninfo());
        {
            Connection c;
            c.open(db.location(), {});
            seedShop(c);
        }
        std::vector<std::unique_ptr<QProcess>> ps;
        startCounters(ps, db.conninfo(), 4, 250);
        int total = 0;
        for (auto &p : ps) {
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitCode(), 0);
            const int n = settledBy(*p);
            QCOMPARE(n, 250);
            total += n;
        }
        Connection c;
        c.open(db.location(), {});
        checkFigures(c, total);
    }

    // A counter killed in the middle of its work leaves no bill half-written; the others
    // are not held up by it.
    void aCounterKilledMidway()
    {
        PgServer::TempDb db;
        Schema::createServerDatabase(db.conninfo());
        {
            Connection c;
            c.open(db.location(), {});
            seedShop(c);
        }
        std::vector<std::unique_ptr<QProcess>> ps;
        startCounters(ps, db.conninfo(), 2, 60);
        Connection c;
        c.open(db.location(), {});
        // Killed once it has settled a few bills (mid-posting, most likely).
        QElapsedTimer t;
        t.start();
        while (c.scalar(u"SELECT count(*) FROM xsglz"_s).toLongLong() < 10 && t.elapsed() < 60000)
            QThread::msleep(5);
        ::kill(pid_t(ps[0]->processId()), SIGKILL);
        QVERIFY(ps[0]->waitForFinished(10000));
        QVERIFY(ps[1]->waitForFinished(600000));
        QCOMPARE(ps[1]->exitCode(), 0);
        QCOMPARE(settledBy(*ps[1]), 60);
        // The killed counter's server session ends with it (its transaction rolled back).
        for (int i = 0; i < 100 && c.scalar(u"SELECT count(*) FROM pg_stat_activity WHERE application_name='counter1'"_s).toLongLong() > 0; ++i)
            QThread::msleep(50);
        checkFigures(c, -1);
    }

    // The server restarted while two counters sell: they wait for it and go on; every
    // settled bill is whole and the figures add up.
    void serverRestartedMidway()
    {
        PgServer::PrivateServer server;
        QVERIFY(!server.conninfo().isEmpty());
        Schema::createServerDatabase(server.conninfo());
        {
            Connection c;
            c.open(u"server:"_s + server.conninfo(), {});
            seedShop(c);
        }
        std::vector<std::unique_ptr<QProcess>> ps;
        startCounters(ps, server.conninfo(), 2, 80);
        {
            Connection c;
            c.open(u"server:"_s + server.conninfo(), {});
            QElapsedTimer t;
            t.start();
            while (c.scalar(u"SELECT count(*) FROM xsglz"_s).toLongLong() < 20 && t.elapsed() < 60000)
                QThread::msleep(5);
        }
        QVERIFY(server.restart());
        int lost = 0;
        for (auto &p : ps) {
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitCode(), 0);
            const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u' ');
            QCOMPARE(out.value(0), u"OK"_s);
            QCOMPARE(out.value(1).toInt(), 80);
            lost += out.value(2).toInt();
        }
        QVERIFY(lost > 0);   // the restart was felt
        Connection c;
        c.open(u"server:"_s + server.conninfo(), {});
        checkFigures(c, -1);
        // A bill whose commit the server took just before it went (its counter never
        // heard) is whole, and one more.
        const qint64 bills = c.scalar(u"SELECT count(*) FROM xsglz"_s).toLongLong();
        QVERIFY2(bills >= 160 && bills <= 160 + lost, qPrintable(QString::number(bills)));
    }
};

ODV_TEST(CountersTest)
#include "tst_counters.moc"
