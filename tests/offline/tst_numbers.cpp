#include "OfflineFixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/offline/NumberWatch.h"
#include "data/OfflineServer.h"
#include "sales/logic/SalesBill.h"
#include "util/DatabaseChoice.h"
#include "util/Password.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {
const QDate Today = QDate::currentDate();
QString number(int n) { return SalesBill::numberFor(Today, n); }

// A counter selling online only: `bills` random bills (from the seed) at its pace, each
// under the number the counter shows; prints the number each was saved under.
int onlineCounter(const QStringList &args)
{
    DataModule dm(u"server:"_s + args.value(0));
    const int bills = args.value(1).toInt(), pace = args.value(3).toInt();
    QRandomGenerator rng(args.value(2).toUInt());
    for (int i = 0; i < bills; ++i) {
        const OfflineBill bill = OfflineFixture::randomBill(rng, Today);
        OfflineBill sold;
        for (int attempt = 0;; ++attempt) {
            try {
                sold = OfflineFixture::sellOnline(dm, bill);
                break;
            } catch (const DbError &e) {
                if (attempt > 20) {
                    std::printf("FAILED %s\n", qPrintable(e.message()));
                    return 2;
                }
                QThread::msleep(20);
            }
        }
        std::printf("%s\n", qPrintable(sold.dh));
        std::fflush(stdout);
        QThread::msleep(pace);
    }
    return 0;
}

// Sends a journal's waiting bills once; prints "sending" as it starts.
int sendJournal(const QStringList &args)
{
    DataModule dm(u"server:"_s + args.value(0));
    Journal journal(args.value(1));
    std::printf("sending\n");
    std::fflush(stdout);
    const JournalSender::Result r =
        JournalSender::sendWaiting(journal, dm.connection, args.value(2), OfflineFixture::checkoutApply(dm));
    return r.refused == 0 && !r.stopped ? 0 : 2;
}

const int registered = TestMain::registerChild("onlineCounter", onlineCounter)
                       + TestMain::registerChild("sendJournal", sendJournal);

// The role names of the server are the whole server's: this test's own.
const QString Cashier = u"离线收银员"_s, Clerk = u"离线店员"_s;
const QString CashierPassword = u"离线-甲的密码"_s, ClerkPassword = u"离线-丙的密码"_s;
} // namespace

// Bill numbers across counters online and offline, the sending killed at many moments,
// the refused bills' way out, and what the server lets each operator do with the tables
// of offline selling.
class OfflineNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    // Online numbering passes over every block a counter holds for selling offline, the
    // server refuses a bill saved online inside one, and a counter that watches the
    // numbers hears of every save and claim.
    void onlineNumbersPassTheBlocks()
    {
        OfflineFixture::Shop shop;
        std::mutex lock;
        QStringList heard;
        NumberWatch watch(shop.db.conninfo(), [&](const QString &what) {
            std::lock_guard<std::mutex> g(lock);
            heard << what;
        });
        QTRY_VERIFY(watch.listening());
        auto heardOf = [&](const QString &what) {
            std::lock_guard<std::mutex> g(lock);
            return heard.contains(what);
        };
        DataModule dm(shop.db.location());
        QCOMPARE(*SalesBill::firstNumber(dm, Today), number(1));
        QTemporaryDir dir;
        Journal a(dir.filePath(u"a.journal"_s));
        a.claimNumbers(shop.c, u"counter1"_s, Today, 4);
        QTRY_VERIFY(heardOf(Today.toString(u"yyyy-MM-dd"_s)));
        QCOMPARE(*SalesBill::firstNumber(dm, Today), number(5));

        // A counter that still shows a number of the block saves under the first free one.
        QRandomGenerator rng(5);
        OfflineBill bill = OfflineFixture::randomBill(rng, Today);
        QCOMPARE(OfflineFixture::sellOnline(dm, bill).dh, number(5));
        QTRY_VERIFY(heardOf(number(5)));
        // Shown a number inside the block by an older look at the day: passed over too.
        bill.dh = number(2);
        QCOMPARE(OfflineFixture::sellOnline(dm, bill).dh, number(6));
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz WHERE dh=?"_s, {number(2)}), 0);
        // Written past the program, the server's own guard refuses it at the commit.
        try {
            shop.c.exec(u"INSERT INTO xsglz (dh, kdrq, shbj) VALUES (?, ?, '未审核')"_s,
                        {number(3), Today.toString(u"yyyy-MM-dd"_s)});
            QFAIL("a number of a block saved online");
        } catch (const DbError &e) {
            QVERIFY2(e.isDuplicate(), qPrintable(e.message()));
        }
        // The block's own bills go to the server under their numbers.
        a.record(OfflineFixture::randomBill(rng, Today));
        const JournalSender::Result r =
            JournalSender::sendWaiting(a, dm.connection, u"counter1"_s, OfflineFixture::checkoutApply(dm));
        QCOMPARE(r.sent, 1);
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz WHERE dh=?"_s, {number(1)}), 1);
        // A second counter's block lies past the bills saved online; the number shown
        // passes it.
        Journal b(dir.filePath(u"b.journal"_s));
        b.claimNumbers(shop.c, u"counter2"_s, Today, 4);
        QCOMPARE(*b.nextNumber(Today), number(7));
        QCOMPARE(*SalesBill::firstNumber(dm, Today), number(11));
        QCOMPARE(*SalesBill::nextNumber(dm, number(6), Today), number(11));
    }

    // One counter sells online while another sells into its journal, claims small blocks
    // and sends as it goes: every bill once, the offline ones under the numbers their
    // receipts carry (none refused), the figures the sums of what was sold.
    void onlineAndOfflineCountersTogether()
    {
        OfflineFixture::Shop shop;
        QTemporaryDir dir;
        const int bills = 60;
        QProcess online, offline;
        online.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        offline.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        TestMain::startChild(online, "onlineCounter",
                             {shop.db.conninfo() + u" application_name=online1"_s, QString::number(bills), u"77"_s,
                              u"20"_s});
        TestMain::startChild(offline, "offlineCounter",
                             {shop.db.conninfo() + u" application_name=offline2"_s, dir.filePath(u"b.journal"_s),
                              u"offline2"_s, QString::number(bills), u"300"_s, u"20"_s});
        for (QProcess *p : {&online, &offline}) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        // The online counter's bills again from its seed, under the numbers it printed.
        std::vector<OfflineBill> sold;
        QRandomGenerator rng(77);
        for (const QByteArray &line : online.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            OfflineBill b = OfflineFixture::randomBill(rng, Today);
            b.dh = QString::fromLatin1(line.trimmed());
            sold.push_back(b);
        }
        QCOMPARE(sold.size(), size_t(bills));
        Journal j(dir.filePath(u"b.journal"_s));
        const auto sent = j.bills(OfflineBill::State::Sent);
        QCOMPARE(sent.size(), size_t(bills));
        sold.insert(sold.end(), sent.begin(), sent.end());
        OfflineFixture::checkServer(shop.c, sold, size_t(bills));
    }

    // The sending killed again and again, each time a little later into it, then let
    // finish: every bill on the server once, its figures once.
    void senderKilledAtManyMoments()
    {
        OfflineFixture::Shop shop;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.journal"_s);
        std::vector<OfflineBill> sold;
        {
            Journal j(path);
            j.claimNumbers(shop.c, u"counter1"_s, Today, 200);
            QRandomGenerator rng(13);
            for (int i = 0; i < 150; ++i)
                sold.push_back(j.record(OfflineFixture::randomBill(rng, Today)));
        }
        int kills = 0;
        QRandomGenerator rng(17);
        for (int moment = 0; moment < 12; ++moment) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            TestMain::startChild(p, "sendJournal", {shop.db.conninfo(), path, u"counter1"_s});
            QVERIFY(p.waitForReadyRead(60000));
            QThread::msleep(moment * 6 + rng.bounded(6));
            if (p.state() != QProcess::NotRunning) {
                ::kill(pid_t(p.processId()), SIGKILL);
                ++kills;
            }
            p.waitForFinished(10000);
        }
        QVERIFY2(kills >= 6, qPrintable(QString::number(kills)));
        {
            DataModule dm(shop.db.location());
            Journal j(path);
            const JournalSender::Result r =
                JournalSender::sendWaiting(j, dm.connection, u"counter1"_s, OfflineFixture::checkoutApply(dm));
            QCOMPARE(r.refused, 0);
            QCOMPARE(j.waitingCount(), 0);
            QCOMPARE(j.bills(OfflineBill::State::Sent).size(), size_t(150));
        }
        OfflineFixture::checkServer(shop.c, sold);
    }

    // A refused bill stays in the journal until the administrator sends it again or
    // marks it resolved with a note; neither drops it, and only a refused one is resolved.
    void refusedBillsSentAgainOrResolved()
    {
        OfflineFixture::Shop shop;
        QTemporaryDir dir;
        DataModule dm(shop.db.location());
        Journal j(dir.filePath(u"a.journal"_s));
        j.claimNumbers(dm.connection, u"counter1"_s, Today, 10);
        QRandomGenerator rng(3);
        std::vector<OfflineBill> made;
        for (int i = 0; i < 3; ++i) {
            OfflineBill b = OfflineFixture::randomBill(rng, Today);
            b.hybm = u"8002"_s;
            b.hymc = u"李四"_s;
            made.push_back(j.record(b));
        }
        shop.c.exec(u"UPDATE kh SET ztbj='不可用' WHERE bm='8002'"_s);
        auto send = [&] { return JournalSender::sendWaiting(j, dm.connection, u"counter1"_s, OfflineFixture::checkoutApply(dm)); };
        QCOMPARE(send().refused, 3);
        j.resolve(made[0].seq, u"已按手工单补录"_s);
        j.sendAgain(made[1].seq);
        QVERIFY_THROWS_EXCEPTION(DbError, j.resolve(made[0].seq, u"again"_s));   // resolved already
        shop.c.exec(u"UPDATE kh SET ztbj='可用' WHERE bm='8002'"_s);
        const JournalSender::Result r = send();
        QCOMPARE(r.sent, 1);
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz WHERE dh=?"_s, {made[1].dh}), 1);
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz WHERE dh=?"_s, {made[0].dh}), 0);
        const auto resolved = j.bills(OfflineBill::State::Resolved);
        QCOMPARE(resolved.size(), size_t(1));
        QCOMPARE(resolved[0].dh, made[0].dh);
        QCOMPARE(resolved[0].note, u"已按手工单补录"_s);
        QVERIFY(!resolved[0].reason.isEmpty());
        QCOMPARE(resolved[0].lines.size(), made[0].lines.size());
        QCOMPARE(j.bills(OfflineBill::State::Refused).size(), size_t(1));
        QVERIFY_THROWS_EXCEPTION(DbError, j.resolve(made[1].seq, u"sent"_s));   // on the server: stays sent
    }

    // The tables of offline selling come with the server's set-up; a cashier claims
    // numbers, reads what the refresh reads and sends bills, and changes nothing else of
    // them; an operator without the right to sell claims nothing. A shop set up by an
    // earlier version gets them when its owner starts the program.
    void whatEachOperatorMayDo()
    {
        if (qEnvironmentVariable("ORDAVIN_TEST_PG_TLS").isEmpty())
            QSKIP("the test server has no TLS listener");
        OfflineFixture::Shop shop;
        shop.c.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?), (?, ?)"_s,
                    {Cashier, Password::hash(CashierPassword), Clerk, Password::hash(ClerkPassword)});
        shop.c.exec(u"INSERT INTO quanxian (yh, qx) VALUES (?, '销售管理')"_s, {Cashier});
        auto as = [&](const QString &name, const QString &password) {
            return qEnvironmentVariable("ORDAVIN_TEST_PG_TLS") + u" dbname="_s + shop.db.name() + u' '
                + DatabaseChoice::loginConninfo(name, password);
        };
        QTemporaryDir dir;
        {
            DataModule dm(u"server:"_s + as(Cashier, CashierPassword));
            Journal j(dir.filePath(u"a.journal"_s));
            j.claimNumbers(dm.connection, u"counter1"_s, Today, 10);
            QRandomGenerator rng(1);
            j.record(OfflineFixture::randomBill(rng, Today));
            const JournalSender::Result r =
                JournalSender::sendWaiting(j, dm.connection, u"counter1"_s, OfflineFixture::checkoutApply(dm));
            QCOMPARE(r.sent, 1);
            QVERIFY(dm.connection.exists(u"SELECT 1 FROM offline_applied"_s));
            QVERIFY(!dm.connection.exists(u"SELECT 1 FROM offline_gone"_s));
            for (const QString &sql : {u"DELETE FROM offline_applied"_s, u"UPDATE offline_blocks SET last=9999"_s,
                                       u"DELETE FROM offline_blocks"_s,
                                       u"DELETE FROM offline_gone"_s}) {
                try {
                    dm.connection.exec(sql);
                    QFAIL(qPrintable(u"allowed: "_s + sql));
                } catch (const DbError &e) {
                    QVERIFY2(e.state() == "42501", qPrintable(sql + u": "_s + e.message()));
                }
            }
        }
        {
            Connection clerk;
            clerk.open(u"server:"_s + as(Clerk, ClerkPassword), {});
            Journal j(dir.filePath(u"c.journal"_s));
            try {
                j.claimNumbers(clerk, u"counter3"_s, Today, 10);
                QFAIL("an operator without the right to sell claimed numbers");
            } catch (const DbError &e) {
                QCOMPARE(e.state(), QByteArray("42501"));
            }
            QVERIFY(!j.nextNumber(Today));
        }
        // As an earlier version left it: no mark, the cashiers' rights not given.
        shop.c.exec(u"COMMENT ON TABLE offline_blocks IS NULL"_s);
        shop.c.exec(u"REVOKE INSERT ON offline_blocks FROM \"%1_销售管理\""_s.arg(shop.db.name()));
        {
            Connection cashier;
            cashier.open(u"server:"_s + as(Cashier, CashierPassword), {});
            Journal j(dir.filePath(u"d.journal"_s));
            QVERIFY_THROWS_EXCEPTION(DbError, j.claimNumbers(cashier, u"counter4"_s, Today, 10));
            DataModule owner(shop.db.location());   // the owner's start
            j.claimNumbers(cashier, u"counter4"_s, Today, 10);
            QVERIFY(j.nextNumber(Today).has_value());
        }
    }
};

ODV_TEST(OfflineNumbersTest)
#include "tst_numbers.moc"
