// The shop on a database server beside the same shop on the file: the checkout posting,
// scanning a code and adding its line, the goods search at 200,000 goods as the picker
// makes it, the opening of the goods and member lists (the real windows, offscreen); and the throughput of 1, 2 and 4 counters selling at once
// (bills per second). The server's side is taken against libpq itself doing the
// posting's statements (prepared before the clock). Then the same on a shop's network,
// through the fault proxy adding 1 ms each way: the posting and its round trips, a bill
// saved offline, the throughput (--network: that part only).
//
//   sh scripts/pgtest.sh build/bin/bench_server [--network] [goods] [members] [bills per counter] [rounds]
//   (PGTEST_DURABLE=1 before it: the server with PostgreSQL's defaults, writing through)
//
// (or ORDAVIN_TEST_PG set to a server's connection string; a fresh database is made on it
// and dropped at the end).
#include "BenchProxy.h"
#include "BenchUtil.h"
#include "SampleData.h"
#include "admin/logic/MoveToServer.h"
#include "data/Dataset.h"
#include "data/PgEngine.h"
#include "data/Schema.h"
#include "data/ServerRoles.h"
#include "data/Sql.h"
#include "data/offline/Journal.h"
#include "data/DataModule.h"
#include "masterdata/CounterGoodsPicker.h"
#include "masterdata/GoodsListWindow.h"
#include "masterdata/MemberListWindow.h"
#include "sales/logic/SalesBill.h"
#include "ui/Msg.h"
#include <QApplication>
#include <QLineEdit>
#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <QFile>
#include <QMap>
#include <map>
#include <optional>
#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {
struct Shop {
    QStringList codes;
    QStringList cards;
};

Shop pick(DataModule &dm)
{
    Shop s;
    for (const QVariantList &r : dm.connection.rows(u"SELECT txm FROM sp WHERE id % 997 = 1 ORDER BY id"_s))
        s.codes << r.value(0).toString();
    for (const QVariantList &r : dm.connection.rows(u"SELECT bm FROM kh WHERE ztbj='可用' AND id % 499 = 7 ORDER BY id"_s))
        s.cards << r.value(0).toString();
    return s;
}

// One bill as the counter makes it: each code looked up and its line added, then the
// checkout; the next number then follows the one used, as in the counter's window.
// Times: the scans (each), the checkout.
void sellOne(DataModule &dm, const Shop &shop, QRandomGenerator &rng, std::vector<double> *scans, std::vector<double> *posts,
             QString &dh, const std::function<void()> &aroundPosting = {})
{
    const QDate today = QDate::currentDate();
    if (dh.isEmpty())
        dh = *SalesBill::firstNumber(dm, today);
    // The counter's own list of the bill's lines, as its grid shows them: it follows each
    // line added.
    Dataset lines(&dm.connection, u"counterLines"_s);
    lines.reopen(SalesBill::linesQuery(dm, SalesBill::Mode::New, dh));
    const QString card = shop.cards.value(int(rng.bounded(quint32(shop.cards.size()))));
    const Lookup::Member m = Lookup::member(dm.connection, card).value_or(Lookup::Member{});
    SalesBill::Totals tt;
    for (int l = 0; l < 3; ++l) {
        QElapsedTimer t;
        t.start();
        const SalesBill::Goods g = SalesBill::lookupGoods(dm, shop.codes.value(int(rng.bounded(quint32(shop.codes.size())))));
        if (g.found) {
            SalesBill::appendLine(dm, dh, g, m.discount, m.level, tt);
            lines.refreshIfOutdated();
            tt = SalesBill::totals(lines);
        }
        if (scans)
            scans->push_back(t.nsecsElapsed() / 1e6);
    }
    const SalesBill::Header h = SampleData::saleHeader(dh, today, m, tt);
    // The grid's own refresh after the posting is the window's, not the posting's.
    lines.close();
    if (aroundPosting)
        aroundPosting();
    QElapsedTimer t;
    t.start();
    const QString used = SalesBill::checkout(dm, SalesBill::Mode::New, h, tt.amount, tt.amount, today);
    if (posts)
        posts->push_back(t.nsecsElapsed() / 1e6);
    if (aroundPosting)
        aroundPosting();
    dh = *SalesBill::nextNumber(dm, used, today);
}

// A counter process of the throughput runs: set up, then from the common start time
// (ms since the epoch) `bills` bills; prints when it ended and its own CPU time.
int counterProcess(const QString &location, int bills, quint32 seed, qint64 startAt)
{
    DataModule dm(location);
    const Shop shop = pick(dm);
    QRandomGenerator rng(seed);
    while (QDateTime::currentMSecsSinceEpoch() < startAt)
        QThread::msleep(1);
    const std::clock_t cpu = std::clock();
    QString dh;
    for (int i = 0; i < bills; ++i)
        sellOne(dm, shop, rng, nullptr, nullptr, dh);
    std::printf("%lld %f\n", QDateTime::currentMSecsSinceEpoch(), double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
    return 0;
}

std::vector<double> timed(int n, const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    return runs;
}

// The checkout's statements straight through libpq, values bound before the clock: the
// floor the program's posting is measured against.
std::vector<double> bareServerPosting(const QString &conninfo, int n)
{
    PGconn *c = PQconnectdb(conninfo.toUtf8().constData());
    auto exec = [&](const char *sql) { PQclear(PQexec(c, sql)); };
    PQclear(PQprepare(c, "h", "INSERT INTO xsglz (dh,kdrq,rq,jsr,hybm,hymc,bcjf,hjsl,hjje,shbj) VALUES ($1,'2026-01-01','2026-01-01','王五','x','y',1,3,30,'已审核') RETURNING id", 1, nullptr));
    PQclear(PQprepare(c, "d", "INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbjg,cbje,maoli,hybm,hymc,jsr) VALUES ($1,'2026-01-01',$2,'p','个',1,10,10,5,5,5,'x','y','王五') RETURNING id", 2, nullptr));
    PQclear(PQprepare(c, "r", "SELECT id, kcsl, kcjg, kcje FROM sp WHERE txm=$1 ORDER BY id LIMIT 1 FOR UPDATE", 1, nullptr));
    PQclear(PQprepare(c, "s", "UPDATE sp SET kcsl=kcsl-1, kcje=kcje-5 WHERE id=$1", 1, nullptr));
    PQclear(PQprepare(c, "k", "UPDATE kh SET zjf=zjf+1, zxf=zxf+30 WHERE id=1", 0, nullptr));
    PQclear(PQprepare(c, "m", "UPDATE xsglc SET bj='yz' WHERE bj='dz' AND gt=current_setting('application_name')", 0, nullptr));
    std::vector<QByteArray> numbers;
    for (int i = 0; i < n; ++i)
        numbers.push_back("BARE" + QByteArray::number(i));
    std::vector<double> runs;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        exec("BEGIN");
        const char *dh[] = {numbers[size_t(i)].constData()};
        PQclear(PQexecPrepared(c, "h", 1, dh, nullptr, nullptr, 0));
        for (const char *code : {"100001", "100002", "100003"}) {
            const char *args[] = {dh[0], code};
            PQclear(PQexecPrepared(c, "d", 2, args, nullptr, nullptr, 0));
            const char *key[] = {code};
            PGresult *r = PQexecPrepared(c, "r", 1, key, nullptr, nullptr, 0);
            const QByteArray id = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray("0");
            PQclear(r);
            const char *ids[] = {id.constData()};
            PQclear(PQexecPrepared(c, "s", 1, ids, nullptr, nullptr, 0));
        }
        PQclear(PQexecPrepared(c, "k", 0, nullptr, nullptr, nullptr, 0));
        PQclear(PQexecPrepared(c, "m", 0, nullptr, nullptr, nullptr, 0));
        exec("COMMIT");
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    exec("DELETE FROM xsfx WHERE dh LIKE 'BARE%'; DELETE FROM xsglz WHERE dh LIKE 'BARE%'");
    PQfinish(c);
    return runs;
}

// The statements the server ran for this session per bill, from the server's own
// statement log (scripts/pgtest.sh keeps it in $PG_TEST_DIR/server.log): each bill's
// scans, line appends and checkout. Negative when the log is not at hand.
double statementsPerBill(DataModule &dm, const Shop &shop, QRandomGenerator &rng, QString &dh, int bills)
{
    const QString log = qEnvironmentVariable("PG_TEST_DIR") + u"/server.log"_s;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pid = "[" + dm.connection.scalar(u"SELECT pg_backend_pid()"_s).toString().toLatin1() + "]";
    dm.connection.exec(u"SET log_statement = 'all'"_s);
    QThread::msleep(300);
    const qint64 from = f.size();
    for (int i = 0; i < bills; ++i)
        sellOne(dm, shop, rng, nullptr, nullptr, dh);
    dm.connection.exec(u"SET log_statement = 'none'"_s);
    QThread::msleep(500);   // the log written through
    f.seek(from);
    int statements = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.contains(pid) && (line.contains("LOG:  statement: ") || line.contains("LOG:  execute ")))
            ++statements;
    return (statements - 1) / double(bills);   // without the SET that ends the count
}

void measure(const char *side, DataModule &dm, const Shop &shop)
{
    QRandomGenerator rng(7);
    std::vector<double> scans, posts;
    QString dh;
    for (int i = 0; i < 40; ++i)
        sellOne(dm, shop, rng, &scans, &posts, dh);
    std::printf("-- %s\n", side);
    Bench::reportRuns("scan + add a line (each)", scans, "");
    Bench::reportRuns("checkout posting, 3 lines", posts, "goal < 20 ms");
    if (dm.connection.engine()->isServer())
        std::printf("statements per bill in the server's log (3 scans and lines, the checkout): %.1f\n",
                    statementsPerBill(dm, shop, rng, dh, 20));
    // The windows as the user opens them: each timed until what changed has painted.
    auto painted = [](const std::function<void()> &work) {
        QElapsedTimer t;
        t.start();
        work();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return t.nsecsElapsed() / 1e6;
    };
    auto closeNow = [](QWidget *w) {
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    std::vector<double> goodsList, memberList;
    for (int i = 0; i < 6; ++i) {
        closeNow(goodsListWindow);
        closeNow(memberListWindow);
        goodsList.push_back(painted([] { GoodsListWindow::openWindow(); }));
        memberList.push_back(painted([] { MemberListWindow::openWindow(); }));
    }
    Bench::reportRuns("goods list: open (count + first paint)", goodsList, "");
    Bench::reportRuns("member list: open (count + first paint)", memberList, "");
    closeNow(goodsListWindow);
    closeNow(memberListWindow);
    // The goods search as the cashier types it into the picker beside the counter: one
    // goods, a text a seventh of the goods hold, a text every goods holds, a long name.
    CounterGoodsPicker::openWindow();
    QCoreApplication::processEvents();
    for (const QString &text : {u"#199999"_s, u"1.8米"_s, u" #"_s, u"全棉四件套 1.8米 #1999"_s}) {
        std::vector<double> runs;
        for (int i = 0; i < 8; ++i) {
            runs.push_back(painted([&] { counterGoodsPicker->nameSearch->setText(text); }));
            counterGoodsPicker->nameSearch->clear();
            QCoreApplication::processEvents();
        }
        Bench::reportRuns(qPrintable(u"goods search '%1' in the picker"_s.arg(text)), runs, "goal < 100 ms");
    }
    closeNow(counterGoodsPicker);
    std::printf("process memory: %.1f MB (peak %.1f MB)\n", Bench::rssMb(), Bench::peakRssMb());
}

// What the counters' server sessions are doing, sampled every 50 ms while they sell (no
// more often: the sampling takes its share of the cores too): run (on a core), wait for
// the counter (ClientRead), for a lock, for the disk. Printed as shares of the samples.
class SessionSampler {
public:
    explicit SessionSampler(const QString &conninfo)
    {
        if (conninfo.isEmpty())
            return;
        m_thread = std::thread([this, c = conninfo.toUtf8()] {
            PGconn *conn = PQconnectdb(c.constData());
            while (!m_stop) {
                PGresult *r = PQexec(conn, "SELECT coalesce(wait_event_type, 'running') || ' ' || coalesce(wait_event, '') "
                                           "|| ' (' || state || ')' FROM pg_stat_activity WHERE application_name LIKE 'bench%'");
                for (int i = 0; i < PQntuples(r); ++i)
                    ++m_counts[QString::fromUtf8(PQgetvalue(r, i, 0))];
                PQclear(r);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            PQfinish(conn);
        });
    }
    ~SessionSampler()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_thread.join();
        qint64 all = 0;
        for (qint64 n : m_counts)
            all += n;
        std::vector<std::pair<qint64, QString>> byCount;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            byCount.emplace_back(it.value(), it.key());
        std::sort(byCount.rbegin(), byCount.rend());
        for (const auto &[n, what] : byCount)
            if (n * 100 >= all)
                std::printf("      %5.1f%%  %s\n", 100.0 * double(n) / double(all), qPrintable(what));
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    QMap<QString, qint64> m_counts;
};

// The machine's busy and total time so far (all cores, in clock ticks), from /proc/stat.
std::pair<qint64, qint64> machineTicks()
{
    QFile f(u"/proc/stat"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> cpu = f.readLine().simplified().split(' ');
    qint64 busy = 0, all = 0;
    for (int i = 1; i < cpu.size(); ++i) {
        const qint64 v = cpu[i].toLongLong();
        all += v;
        if (i != 4 && i != 5)   // idle, iowait
            busy += v;
    }
    return {busy, all};
}

double throughput(const QString &location, int counters, int bills, const QString &sampleOn = {})
{
    std::vector<std::unique_ptr<QProcess>> ps;
    // Every counter starts selling at the same moment, once all are set up.
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 3000;
    for (int i = 0; i < counters; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {u"--counter"_s, location.startsWith(u"server:"_s) ? location + u" application_name=bench%1"_s.arg(i) : location,
                  QString::number(bills), QString::number(100 + i), QString::number(startAt)});
        ps.push_back(std::move(p));
    }
    double cpu = 0;
    qint64 end = startAt;
    std::optional<SessionSampler> sampler;
    sampler.emplace(sampleOn);
    while (QDateTime::currentMSecsSinceEpoch() < startAt)
        QThread::msleep(1);
    const auto ticks0 = machineTicks();
    for (auto &p : ps) {
        p->waitForFinished(-1);
        const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u' ');
        end = std::max(end, out.value(0).toLongLong());
        cpu += out.value(1).toDouble();
    }
    const auto ticks1 = machineTicks();
    const double ms = double(end - startAt);
    std::printf("   (%d counter(s): %.0f ms from the common start to the last bill; the counters' own CPU %.2f ms a bill;"
                " the machine's %d cores %.0f%% busy)\n",
                counters, ms, cpu / (counters * bills), QThread::idealThreadCount(),
                100.0 * double(ticks1.first - ticks0.first) / double(std::max<qint64>(1, ticks1.second - ticks0.second)));
    sampler.reset();
    return counters * bills / (ms / 1000.0);
}
// A bill of three lines as the counter saves it offline, from goods and a member read on
// the server (as the local copy has them).
OfflineBill offlineBill(DataModule &dm, const Shop &shop, QRandomGenerator &rng, const QDate &today)
{
    const Lookup::Member m = Lookup::member(dm.connection, shop.cards.value(int(rng.bounded(quint32(shop.cards.size()))))).value_or(Lookup::Member{});
    OfflineBill b;
    b.kdrq = b.rq = today;
    b.zhidan = u"系统管理员"_s;
    b.jsr = u"王五"_s;
    b.hybm = m.card;
    b.hymc = m.name;
    for (int l = 0; l < 3; ++l) {
        const SalesBill::Goods g = SalesBill::lookupGoods(dm, shop.codes.value(int(rng.bounded(quint32(shop.codes.size())))));
        OfflineLine line{g.txm, g.ppgg, g.dw, g.zkbj};
        line.sl = Decimal(1);
        line.yjg = g.yjg;
        line.zk = m.discount;
        line.jg = SalesBill::unitPrice(g.yjg, m.discount, g.zkbj);
        line.je = SalesBill::lineAmount(line.sl, line.jg);
        line.jfjs = g.jfjs;
        line.bcjf = SalesBill::linePoints(line.je, g.jfjs, m.level);
        line.cbjg = g.cbjg;
        line.cbje = (g.cbjg * line.sl).round2();
        line.maoli = line.je - line.cbje;
        b.bcjf += line.bcjf;
        b.hjsl += line.sl;
        b.hjje += line.je;
        b.lines.push_back(line);
    }
    b.due = b.paid = b.hjje;
    return b;
}

// The counter on a shop's network: the server reached through the fault proxy holding
// what passes 1 ms each way. The checkout posting online and its round trips (counted by
// the proxy), a bill saved offline in the journal, and the throughput of 1, 2 and 4
// counters each on its own connection through the proxy.
void network(const QString &conninfo, int bills, int rounds, const QString &journalPath)
{
    BenchProxy proxy(conninfo);
    if (!proxy.running()) {
        std::printf("no fault proxy beside the program (build the target faultproxy)\n");
        return;
    }
    std::printf("-- through the fault proxy (%s)\n", qPrintable(proxy.command(u"delay 1 1"_s)));
    std::vector<double> posts, postTrips, billTrips;
    std::vector<double> offline;
    {
        DataModule dm(u"server:"_s + proxy.through());
        const Shop shop = pick(dm);
        QRandomGenerator rng(11);
        QString dh;
        for (int i = 0; i < 40; ++i) {
            qint64 marks[3] = {proxy.exchanges(), 0, 0};
            int at = 0;
            sellOne(dm, shop, rng, nullptr, &posts, dh, [&] { marks[++at] = proxy.exchanges(); });
            // The proxy's own count of what passed between the marks (its stats command
            // goes over its control port, not the server's connection).
            postTrips.push_back(double(marks[2] - marks[1]));
            billTrips.push_back(double(marks[2] - marks[0]));
        }
        Bench::reportRuns("online checkout posting, 3 lines", posts, "goal < 40 ms");
        std::printf("round trips of the checkout posting: cold %.0f, warm median %.0f, worst %.0f (goal <= 10)\n",
                    postTrips.front(), Bench::median({postTrips.begin() + 1, postTrips.end()}), Bench::worst(postTrips));
        std::printf("round trips per bill (member, 3 scans with their lines and the grid, the posting): "
                    "cold %.0f, warm median %.0f, worst %.0f\n",
                    billTrips.front(), Bench::median({billTrips.begin() + 1, billTrips.end()}), Bench::worst(billTrips));
        // Offline: the bill written whole to the journal, through to the disk (the numbers
        // claimed online first, through the proxy as the counter claims them).
        Journal journal(journalPath);
        journal.claimNumbers(dm.connection, u"bench"_s, QDate::currentDate(), 100);
        std::vector<OfflineBill> made;
        for (int i = 0; i < 40; ++i)
            made.push_back(offlineBill(dm, shop, rng, QDate::currentDate()));
        for (const OfflineBill &b : made) {
            QElapsedTimer t;
            t.start();
            journal.record(b);
            offline.push_back(t.nsecsElapsed() / 1e6);
        }
        Bench::reportRuns("offline checkout, 3 lines (the journal's transaction)", offline, "goal < 20 ms");
    }
    std::printf("process memory: %.1f MB (peak %.1f MB)\n", Bench::rssMb(), Bench::peakRssMb());
    std::printf("-- throughput through the proxy, %d bills per counter, %d rounds\n", bills, rounds);
    std::map<int, std::vector<double>> rates;
    for (int round = 0; round < rounds; ++round)
        for (int n : {1, 2, 4})
            rates[n].push_back(throughput(u"server:"_s + proxy.through(), n, bills, conninfo));
    const double one = Bench::median(rates[1]);
    for (auto &[n, r] : rates) {
        std::sort(r.begin(), r.end());
        std::printf("%d counter(s), 1 ms each way: median %8.1f bills/s (%.2f x one; goal for 4: >= 3.5 x), lowest %.1f, "
                    "highest %.1f\n",
                    n, Bench::median(r), Bench::median(r) / one, r.front(), r.back());
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Msg::setHook([](const Msg::Shown &s) {
        std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    QStringList args = app.arguments();
    if (args.value(1) == u"--counter"_s)
        return counterProcess(args.value(2), args.value(3).toInt(), args.value(4).toUInt(), args.value(5).toLongLong());
    // --network: the shop's network only (through the fault proxy), not the runs beside
    // the file and without the audit trail.
    const bool networkOnly = args.removeAll(u"--network"_s) > 0;
    const QString admin = qEnvironmentVariable("ORDAVIN_TEST_PG");
    if (admin.isEmpty()) {
        std::printf("no server: run as  sh scripts/pgtest.sh build/bin/bench_server\n");
        return 1;
    }
    const int goods = args.size() > 1 ? args[1].toInt() : 200000;
    const int members = args.size() > 2 ? args[2].toInt() : 20000;
    const int bills = args.size() > 3 ? args[3].toInt() : 300;
    const int rounds = args.size() > 4 ? args[4].toInt() : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    sizes.goods = goods;
    sizes.members = members;
    SampleData::createFile(path, sizes);
    std::printf("%d goods, %d members\n", goods, members);

    // The same shop moved to the server.
    const QString dbName = u"odv_bench_%1"_s.arg(QCoreApplication::applicationPid());
    {
        Connection c;
        c.open(u"server:"_s + admin, {});
        c.exec(u"CREATE DATABASE "_s + dbName);
    }
    const QString conninfo = admin + u" dbname="_s + dbName;
    QElapsedTimer moved;
    moved.start();
    const MoveToServer::Result r = MoveToServer::run(path, conninfo);
    std::printf("move to the server: %s, %.0f ms\n", r.ok ? "ok" : qPrintable(r.message), moved.nsecsElapsed() / 1e6);
    {
        Connection c;
        c.open(u"server:"_s + conninfo, {});
        c.exec(u"VACUUM (ANALYZE)"_s);
    }
    if (networkOnly) {
        network(conninfo, bills, rounds, dir.filePath(u"bench.journal"_s));
        Connection c;
        c.open(u"server:"_s + admin, {});
        c.exec(u"DROP DATABASE %1 WITH (FORCE)"_s.arg(dbName));
        return 0;
    }
    {
        DataModule dm(path);
        measure("file", dm, pick(dm));
    }
    {
        DataModule dm(u"server:"_s + conninfo);
        measure("server", dm, pick(dm));
    }
    // The audit trail's cost: the same without its triggers (the file's, the server's).
    {
        DataModule dm(path);
        for (const QString &t : Schema::auditedTables())
            for (const char *op : {"i", "u", "d"})
                dm.connection.exec(u"DROP TRIGGER IF EXISTS czrz_%1_%2"_s.arg(t, QLatin1StringView(op)));
        measure("file without the audit trail", dm, pick(dm));
    }
    {
        DataModule dm(u"server:"_s + conninfo);
        for (const QString &t : Schema::auditedTables())
            dm.connection.exec(u"DROP TRIGGER IF EXISTS czrz_%1 ON %1"_s.arg(t));
        measure("server without the audit trail", dm, pick(dm));
    }
    // And with it again: the order of the runs is not what tells them apart.
    {
        DataModule dm(path);
        measure("file with the audit trail again", dm, pick(dm));
    }
    {
        DataModule dm(u"server:"_s + conninfo);
        ServerRoles::setUpAudit(dm.connection);
        measure("server with the audit trail again", dm, pick(dm));
    }
    Bench::reportRuns("bare libpq: the checkout's statements", bareServerPosting(conninfo, 40), "");

    // Rounds of 1, 2 and 4 counters in turn, so that a slow spell of the machine does not
    // fall on one count only; the medians are compared.
    std::printf("-- throughput, %d bills per counter, %d rounds\n", bills, rounds);
    std::map<int, std::vector<double>> rates;
    for (int round = 0; round < rounds; ++round)
        for (int n : {1, 2, 4})
            rates[n].push_back(throughput(u"server:"_s + conninfo, n, bills, conninfo));
    const double one = Bench::median(rates[1]);
    for (auto &[n, r] : rates) {
        std::sort(r.begin(), r.end());
        std::printf("%d counter(s) on the server: median %8.1f bills/s (%.2f x one), lowest %.1f, highest %.1f\n", n,
                    Bench::median(r), Bench::median(r) / one, r.front(), r.back());
    }
    std::printf("1 counter on the file:      %8.1f bills/s\n", throughput(path, 1, bills));
    network(conninfo, bills, rounds, dir.filePath(u"bench.journal"_s));
    {
        Connection c;
        c.open(u"server:"_s + admin, {});
        c.exec(u"DROP DATABASE %1 WITH (FORCE)"_s.arg(dbName));
    }
    return 0;
}
