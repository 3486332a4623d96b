#include "FaultProxy.h"
#include "OfflineFixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/OfflineServer.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <map>

using namespace Qt::StringLiterals;

namespace {
const QDate Today = QDate::currentDate();

QString counterName(int i) { return u"counter%1"_s.arg(i); }

// One counter selling with the server out of reach as often as not: every bill goes into
// its journal first (as a bill saved offline), and the journal is sent whenever the
// server answers. Sells until its journal holds `bills` bills (a counter started again
// goes on from there), then sends until nothing waits. Prints "sending" before each
// sending, "OK <bills>" at the end.
int offlineCounter(const QStringList &args)
{
    const QString conninfo = args.value(0), path = args.value(1), name = args.value(2);
    const int bills = args.value(3).toInt();
    const int pace = args.value(5).toInt();   // ms between two bills, as a cashier sells
    Journal journal(path);
    auto recorded = [&] {
        return int(journal.bills(OfflineBill::State::Waiting).size() + journal.bills(OfflineBill::State::Sent).size()
                   + journal.bills(OfflineBill::State::Refused).size());
    };
    int made = recorded();
    QRandomGenerator rng(quint32(args.value(4).toUInt() + made));
    std::unique_ptr<DataModule> dm;
    int refused = 0;
    auto send = [&] {
        try {
            if (!dm)
                dm = std::make_unique<DataModule>(u"server:"_s + conninfo);
            journal.claimNumbers(dm->connection, name, Today, 20);
            std::printf("sending\n");
            std::fflush(stdout);
            const JournalSender::Result r =
                JournalSender::sendWaiting(journal, dm->connection, name, OfflineFixture::checkoutApply(*dm), 3000);
            refused += r.refused;
        } catch (const DbError &) {
            // Not answering: selling goes on from the journal.
        }
    };
    QElapsedTimer clock;
    clock.start();
    while (made < bills && clock.elapsed() < 240000) {
        try {
            journal.record(OfflineFixture::randomBill(rng, Today));
            ++made;
        } catch (const DbError &) {
            // No number left of the blocks held: they come with the server.
            send();
            QThread::msleep(50);
            continue;
        }
        if (made % 4 == 0)
            send();
        QThread::msleep(pace);
    }
    while (journal.waitingCount() > 0 && clock.elapsed() < 300000) {
        send();
        if (journal.waitingCount() > 0)
            QThread::msleep(200);
    }
    std::printf("OK %d\n", made);
    std::fflush(stdout);
    return made == bills && journal.waitingCount() == 0 && refused == 0 ? 0 : 2;
}
const int registered = TestMain::registerChild("offlineCounter", offlineCounter);

std::vector<OfflineBill> allOf(Journal &j, OfflineBill::State s = OfflineBill::State::Sent) { return j.bills(s); }
} // namespace

// Bills saved offline: numbered from blocks each counter claimed online, written to the
// journal whole, sent in order exactly once (a sending whose local mark was lost finds the
// bill on the server), a refused bill kept with its reason; counters killed and cut off
// while they send lose and double nothing.
class JournalTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    void numbersAcrossCounters()
    {
        OfflineFixture::Shop shop;
        QTemporaryDir dir;
        Journal a(dir.filePath(u"a.journal"_s)), b(dir.filePath(u"b.journal"_s));
        QVERIFY(!a.nextNumber(Today));
        QRandomGenerator rng(7);
        QVERIFY_THROWS_EXCEPTION(DbError, a.record(OfflineFixture::randomBill(rng, Today)));
        QCOMPARE(a.waitingCount(), 0);
        // A bill saved online meanwhile: the blocks start past it.
        shop.c.exec(u"INSERT INTO xsglz (dh, kdrq, shbj) VALUES (?, ?, '已审核')"_s,
                    {u"XS"_s + Today.toString(u"yyyyMMdd"_s) + u"0003"_s, Today.toString(u"yyyy-MM-dd"_s)});
        a.claimNumbers(shop.c, counterName(1), Today, 4);
        b.claimNumbers(shop.c, counterName(2), Today, 4);
        QSet<QString> numbers;
        for (int i = 0; i < 4; ++i) {
            for (Journal *j : {&a, &b}) {
                const QString next = *j->nextNumber(Today);
                const OfflineBill saved = j->record(OfflineFixture::randomBill(rng, Today));
                QCOMPARE(saved.dh, next);
                QVERIFY(saved.dh.startsWith(u"XS"_s + Today.toString(u"yyyyMMdd"_s)) && saved.dh.size() == 14);
                QVERIFY(saved.dh.right(4).toInt() > 3);
                numbers.insert(saved.dh);
            }
        }
        QCOMPARE(numbers.size(), 8);
        // Used up: nothing written; topped up online, numbering goes on past every claim.
        QVERIFY_THROWS_EXCEPTION(DbError, a.record(OfflineFixture::randomBill(rng, Today)));
        QCOMPARE(a.waitingCount(), 4);
        a.claimNumbers(shop.c, counterName(1), Today, 4);
        QCOMPARE(a.record(OfflineFixture::randomBill(rng, Today)).dh.right(4), u"0012"_s);
        // Tomorrow's block is there already, for a counter offline past midnight.
        QVERIFY(a.nextNumber(Today.addDays(1)).has_value());
    }

    void sentOnceAndRefusedKept()
    {
        OfflineFixture::Shop shop;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.journal"_s);
        DataModule dm(shop.db.location());
        std::vector<OfflineBill> sold;
        {
            Journal j(path);
            j.claimNumbers(dm.connection, counterName(1), Today, 10);
            QRandomGenerator rng(11);
            for (int i = 0; i < 4; ++i) {
                OfflineBill b = OfflineFixture::randomBill(rng, Today);
                if (i == 1) {
                    b.hybm = u"8002"_s;
                    b.hymc = u"李四"_s;
                }
                sold.push_back(j.record(b));
            }
        }
        // The journal as it stood before the sending: as if the counter died after the
        // server's commits and before it marked them here.
        for (const QString &suffix : {u""_s, u"-wal"_s})
            if (QFile::exists(path + suffix))
                QVERIFY(QFile::copy(path + suffix, path + u".before"_s + suffix));
        shop.c.exec(u"UPDATE kh SET ztbj='不可用' WHERE bm='8002'"_s);
        {
            Journal j(path);
            const JournalSender::Result r = JournalSender::sendWaiting(j, dm.connection, counterName(1),
                                                                       OfflineFixture::checkoutApply(dm));
            QCOMPARE(r.sent, 3);
            QCOMPARE(r.refused, 1);
            QVERIFY(!r.stopped);
            const auto refused = j.bills(OfflineBill::State::Refused);
            QCOMPARE(refused.size(), size_t(1));
            QCOMPARE(refused[0].dh, sold[1].dh);
            QVERIFY2(refused[0].reason.contains(u"8002"_s), qPrintable(refused[0].reason));
            QCOMPARE(refused[0].lines.size(), sold[1].lines.size());
            QCOMPARE(j.waitingCount(), 0);
        }
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz WHERE dh=?"_s, {sold[1].dh}), 0);
        for (const QString &suffix : {u""_s, u"-wal"_s}) {
            QFile::remove(path + suffix);
            if (QFile::exists(path + u".before"_s + suffix))
                QVERIFY(QFile::copy(path + u".before"_s + suffix, path + suffix));
        }
        shop.c.exec(u"UPDATE kh SET ztbj='可用' WHERE bm='8002'"_s);
        {
            Journal j(path);
            QCOMPARE(j.waitingCount(), 4);
            const JournalSender::Result r = JournalSender::sendWaiting(j, dm.connection, counterName(1),
                                                                       OfflineFixture::checkoutApply(dm));
            QCOMPARE(r.found, 3);   // on the server already: not applied again
            QCOMPARE(r.sent, 1);    // the card usable again
            QCOMPARE(j.bills(OfflineBill::State::Sent).size(), size_t(4));
        }
        OfflineFixture::checkServer(shop.c, sold);
    }

    // Two counters sell 200 bills each into their journals and send them while the link
    // is cut, refused or blackholed five times at random for 1 to 5 seconds; one of them
    // is killed during a sending and started again on its journal.
    void countersCutAndKilled()
    {
        OfflineFixture::Shop shop;
        FaultProxy proxy(shop.db.conninfo());
        QVERIFY(proxy.isRunning());
        QTemporaryDir dir;
        const int bills = 200;
        const QString through = OfflineServer::withConnectTimeout(proxy.conninfo());
        auto start = [&](int i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            TestMain::startChild(*p, "offlineCounter",
                                 {through + u" application_name="_s + counterName(i),
                                  dir.filePath(u"%1.journal"_s.arg(counterName(i))), counterName(i),
                                  QString::number(bills), QString::number(100 * i), u"100"_s});
            return p;
        };
        std::vector<std::unique_ptr<QProcess>> counters;
        counters.push_back(start(1));
        counters.push_back(start(2));
        QRandomGenerator rng(31);
        QElapsedTimer clock;
        clock.start();
        int sendings = 0, faults = 0;
        bool killed = false;
        QElapsedTimer faultClock;
        faultClock.start();
        qint64 nextFault = 300 + rng.bounded(700), faultEnds = -1;
        auto running = [&] {
            return std::any_of(counters.begin(), counters.end(),
                               [](const auto &p) { return p->state() != QProcess::NotRunning; });
        };
        while (running() && clock.elapsed() < 600000) {
            QCoreApplication::processEvents();
            if (counters[0]->state() == QProcess::NotRunning || !counters[0]->waitForReadyRead(20))
                QThread::msleep(10);
            while (counters[0]->canReadLine()) {
                if (!counters[0]->readLine().startsWith("sending"))
                    continue;
                // Killed a moment into its fifth sending, whatever it is doing then.
                if (!killed && ++sendings == 5) {
                    QThread::msleep(rng.bounded(40));
                    ::kill(pid_t(counters[0]->processId()), SIGKILL);
                    counters[0]->waitForFinished(5000);
                    killed = true;
                    counters[0] = start(1);
                }
            }
            // Five faults while the counters sell (200 bills at 100 ms take 20 s); none
            // once they only send what waits.
            if (faultEnds < 0 && faultClock.elapsed() >= nextFault && faults < 5) {
                const int kind = rng.bounded(3);
                if (kind == 0)
                    proxy.refuse(true);
                else if (kind == 1)
                    proxy.blackhole(true);
                else
                    proxy.cut();
                ++faults;
                faultEnds = faultClock.elapsed() + 1000 + rng.bounded(4000);
            } else if (faultEnds >= 0 && faultClock.elapsed() >= faultEnds) {
                proxy.clear();
                faultEnds = -1;
                nextFault = faultClock.elapsed() + 300 + rng.bounded(700);
            }
        }
        proxy.clear();
        for (auto &p : counters) {
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        QVERIFY(killed);
        QCOMPARE(faults, 5);
        std::vector<OfflineBill> sold;
        for (int i : {1, 2}) {
            Journal j(dir.filePath(u"%1.journal"_s.arg(counterName(i))));
            QCOMPARE(j.waitingCount(), 0);
            QCOMPARE(j.bills(OfflineBill::State::Refused).size(), size_t(0));
            const auto sent = allOf(j);
            QCOMPARE(sent.size(), size_t(bills));
            sold.insert(sold.end(), sent.begin(), sent.end());
        }
        OfflineFixture::checkServer(shop.c, sold);
        qInfo("faults %d, %lld ms", faults, clock.elapsed());
    }
};

ODV_TEST(JournalTest)
#include "tst_journal.moc"
