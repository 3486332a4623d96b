#include "FaultProxy.h"
#include "Fixture.h"
#include "OfflineFixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "admin/logic/Session.h"
#include "app/MainWindow.h"
#include "app/OfflineLogin.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "sales/CheckoutDialog.h"
#include "sales/CounterWindow.h"
#include "sales/logic/BillUnderEdit.h"
#include "sales/logic/CounterLink.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <iostream>

using namespace Qt::StringLiterals;

namespace {
// The operator the counters log in as: the shop's administrator, whose role may sell.
const QString Operator = u"系统管理员"_s;
// The password every test database gives the administrator's role: roles are the whole
// cluster's, and tests running beside this one set it again.
const QString Password = u"888"_s;

bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

// The counter program as a cashier runs it, in a process of its own: logged in online (the
// copy made, numbers claimed), told by the test when the link is cut, then one sale by keys
// with its receipt. It answers "saved" and waits to be killed.
int offlineSale(const QStringList &args)
{
    AppPaths::setBaseDir(args.value(0));
    DatabaseChoice::setLogin(Operator, Password);
    MsgSpy msgs;
    ModalDriver modal;
    new DataModule;
    OfflineLogin::remember(Operator, Password);
    Session::current().set(Operator, Session::allRights());
    CounterLink *link = CounterLink::start(false, 200);
    if (!waitFor([&] { return link->status().copySeenAt.isValid() && link->nextNumber(QDate::currentDate()); }, 30000)) {
        std::cerr << "offline sale: the link did not come up: " << link->status().why.toStdString() << std::endl;
        return 3;
    }
    MainWindow main;
    main.show();
    main.salesCounterAction->trigger();
    CounterWindow *w = counterWindow;
    if (!w || w->bill().offline())
        return 4;
    std::cout << "online" << std::endl;
    std::string line;
    std::getline(std::cin, line);   // the link is cut now
    if (!waitFor([&] { return w->bill().offline(); }, 30000))
        return 5;
    w->salespersonEdit->setText(u"王五"_s);   // keys beyond ASCII are not simulated
    w->codeEdit->setFocus();
    QTest::keyClicks(w->codeEdit, u"6901"_s);
    QTest::keyClick(w->codeEdit, Qt::Key_Return);
    const auto payInCash = [](QDialog *d) {
        auto *z = qobject_cast<CheckoutDialog *>(d);
        if (!z)
            return;
        z->paidInFullButton->click();
        QTest::keyClick(z->paidEdit, Qt::Key_Return);
    };
    modal.drivers.push_back(payInCash);
    QTest::keyClick(w, Qt::Key_F7);
    // A checkout that meets the cut itself moves the bill onto the copy and asks the cashier
    // to do it again, as a cashier would.
    if (link->status().waiting == 0 && msgs.texts().join(u'|').contains(u"请再做一次"_s)) {
        modal.drivers.push_back(payInCash);
        QTest::keyClick(w, Qt::Key_F7);
    }
    std::cout << "saved " << link->status().waiting << ' ' << msgs.texts().join(u'|').toStdString() << std::endl;
    for (;;)
        waitFor([] { return false; }, 1000);
}
const int registered = TestMain::registerChild("offlineSale", [](const QStringList &args) {
    try {
        return offlineSale(args);
    } catch (const DbError &e) {
        std::cerr << "offline sale: " << e.message().toStdString() << std::endl;
        return 2;
    }
});

QString readLine(QProcess &p, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!p.canReadLine() && !deadline.hasExpired() && p.state() == QProcess::Running)
        p.waitForReadyRead(200);
    return QString::fromUtf8(p.readLine()).trimmed();
}

QString setting(const QString &conninfo, const QString &key)
{
    const auto m = QRegularExpression(u"(?:^|\\s)%1=(\\S+)(?!.*\\s%1=)"_s.arg(key)).match(conninfo);
    return m.captured(1);
}
} // namespace

// The counter's windows with the server away: a sale made by keys while the link is cut
// prints its receipt and waits in the journal across a kill of the program and its start
// again offline; back online, the bill is on the server once. And the number shown moves
// past a number another counter saved.
class OfflineCounterTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    void aSaleMadeOfflineArrivesOnce()
    {
        try {
            saleMadeOffline();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message() + u" / "_s + e.sql()));
        }
    }

private:
    void saleMadeOffline()
    {
        OfflineFixture::Shop shop;
        // What selling offline writes on the server (the claimed numbers, the applied keys).
        shop.c.exec(u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO \"%1\""_s.arg(Operator));
        shop.c.exec(u"GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO \"%1\""_s.arg(Operator));
        shop.c.exec(u"UPDATE danwei SET dy='并口小票', qiezhi=1, qianxiang=0"_s);
        FaultProxy proxy(shop.db.conninfo());
        QVERIFY(proxy.isRunning());
        QTemporaryDir dir;
        {
            QFile ini(dir.filePath(u"ordavin.ini"_s));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(u"[database]\nhost=%1\nport=%2\ndbname=%3\ncounter=前台1\n"_s
                          .arg(setting(proxy.conninfo(), u"host"_s), QString::number(proxy.port()),
                               setting(shop.db.conninfo(), u"dbname"_s))
                          .toUtf8());
        }
        const QString device = dir.filePath(u"lp0"_s);
        qputenv("ODV_RECEIPT_DEVICE", device.toLocal8Bit());
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        TestMain::startChild(*child, "offlineSale", {dir.path()});
        qunsetenv("ODV_RECEIPT_DEVICE");
        QVERIFY(child->waitForStarted());
        const QString started = readLine(*child, 60000);
        QVERIFY2(started == u"online"_s, qPrintable(started + u" exit %1"_s.arg(child->exitCode())));

        proxy.refuse(true);
        proxy.cut();
        child->write("cut\n");
        const QString saved = readLine(*child, 60000);
        QVERIFY2(saved.startsWith(u"saved 1 "_s), qPrintable(saved));
        // Killed while offline, before the bill could be sent.
        ::kill(pid_t(child->processId()), SIGKILL);
        QVERIFY(child->waitForFinished(10000));
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz"_s), 0);

        // Started again, still offline: the login from the copy, the bill waiting.
        AppPaths::setBaseDir(dir.path());
        DatabaseChoice::setLogin(Operator, Password);
        QVERIFY(!OfflineLogin::open(Operator, u"wrong"_s));
        QVERIFY(OfflineLogin::open(Operator, Password));
        CounterLink *link = CounterLink::start(true, 200);
        struct Stop {
            ~Stop()
            {
                CounterLink::stop();
                delete DM1;
                DatabaseChoice::setLogin({}, {});
                AppPaths::setBaseDir({});
            }
        } stop;
        QVERIFY(link->offline());
        QCOMPARE(link->status().waiting, 1);
        const std::vector<OfflineBill> waiting = Journal(CounterLink::paths().journal).bills(OfflineBill::State::Waiting);
        QCOMPARE(waiting.size(), size_t(1));
        const OfflineBill &bill = waiting.front();
        QCOMPARE(bill.lines.size(), size_t(1));
        QCOMPARE(bill.lines.front().txm, u"6901"_s);
        QFile receipt(device);
        QVERIFY2(receipt.open(QIODevice::ReadOnly), qPrintable(saved));
        QVERIFY(receipt.readAll().contains(bill.dh.toLatin1()));

        proxy.refuse(false);
        QTRY_VERIFY_WITH_TIMEOUT(!link->offline() && link->status().waiting == 0, 30000);
        const auto refused = Journal(CounterLink::paths().journal).bills(OfflineBill::State::Refused);
        QVERIFY2(refused.empty(), qPrintable(refused.empty() ? QString() : refused.front().reason));
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz"_s), 1);
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsglz WHERE dh=? AND shbj='已审核'"_s, {bill.dh}), 1);
        QCOMPARE(shop.count(u"SELECT count(*) FROM offline_applied"_s), 1);
        QCOMPARE(Dataset::toText(shop.c.scalar(u"SELECT kcsl FROM sp WHERE txm='6901'"_s)), u"99999"_s);
    }

private slots:
    // Two counters show the same next number; the second saves under it, and the first,
    // asked again (as the number watch or the window's activation does), moves to the next
    // one with its line.
    void theNumberShownMovesPastAnotherCountersSave()
    {
        OfflineFixture::Shop shop;
        auto at = [&](const char *counter) { return u"server:application_name=%1 "_s.arg(QLatin1String(counter)) + shop.db.conninfo(); };
        DataModule a(at("ca")), b(at("cb"));
        BillUnderEdit first(a), second(b);
        const QDate today = QDate::currentDate();
        QVERIFY(first.startNew(today));
        QVERIFY(second.startNew(today));
        QCOMPARE(first.number(), second.number());
        first.setCode(u"6901"_s);
        first.addKeyedGoods();
        second.setSalesperson(u"王五"_s);
        second.setCode(u"6902"_s);
        second.addKeyedGoods();
        second.checkout(second.totals().amount, second.totals().amount, today);
        const QString taken = second.number();
        QCOMPARE(taken, first.number());

        QVERIFY(first.refreshNumber(today));
        QCOMPARE(SalesBill::sequenceOf(first.number()), SalesBill::sequenceOf(taken) + 1);
        first.lines().refreshIfOutdated();
        QCOMPARE(first.lines().recordCount(), 1);
        QVERIFY(!first.refreshNumber(today));
        first.setSalesperson(u"王五"_s);
        first.checkout(first.totals().amount, first.totals().amount, today);
        QCOMPARE(shop.count(u"SELECT count(DISTINCT dh) FROM xsglz"_s), 2);
        QCOMPARE(shop.count(u"SELECT count(*) FROM xsfx WHERE dh=? AND txm='6901'"_s, {first.number()}), 1);
    }
};

ODV_TEST(OfflineCounterTest)
#include "tst_offlinecounter.moc"
