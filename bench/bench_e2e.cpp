// The real windows, offscreen, on a large shop: what the user does with the goods list,
// the member list, the counter, the goods picker beside it and the held-bill picker.
// Every session is a fresh process (an empty page cache, as after a start); the first
// time a thing is done in a session is its cold figure, the second its warm figure.
// Prints medians and the worst of all sessions against the goals, and the whole
// process's memory (resident set, including the engine's page cache).
//
// Usage: bench_e2e [goods=200000] [members=100000] [bills=200000] [sessions=9] [file]
// The file (default /tmp/odv-e2e/ODVData1.mdb) is made once with these sizes and reused.
#include "BenchUtil.h"
#include "SampleData.h"
#include "admin/logic/Maintenance.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "masterdata/MemberListWindow.h"
#include "masterdata/GoodsListWindow.h"
#include "masterdata/CounterGoodsPicker.h"
#include "sales/CounterWindow.h"
#include "sales/HeldBillPicker.h"
#include "ui/Application.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <sqlcipher/sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// One thing the user does: its key in a session's output, its line in the table, its goal.
struct Item {
    const char *key;
    const char *what;
    double goalMs;   // 0: no time goal
    const char *memKey = nullptr;   // the growth of the resident set it causes
};

const Item items[] = {
    {"list", "open the goods list (count + first paint)", 60},
    {"members", "open the member list (count + first paint)", 120},
    {"counter", "open the counter while both lists are open", 50, "counterMem"},
    {"pick", "pick the first row of the unfiltered goods picker", 20, "pickMem"},
    {"sort", "sort the goods list by the name title", 200, "sortMem"},
    {"sortNoIndex", "  the same by the stock title (no index)", 200, "sortNoIndexMem"},
    {"search", "long search in the goods picker", 100},
    {"searchRaw", "  the bare engine: the same search, new connection", 0},
    {"held", "open the held-bill picker (until it has painted)", 10},
    {"heldRound", "  the round trip: open, close, repaint what it hid", 0},
};

struct Time {
    double wall = 0;
    double cpu = 0;
};

// Counts paints: of any widget, or of dialogs only until `stop` is set.
struct PaintCount : QObject {
    bool dialogsOnly = false;
    bool stop = false;
    int n = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !stop) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && (!dialogsOnly || qobject_cast<QDialog *>(w->window())))
                ++n;
        }
        return false;
    }
};

// Runs the work and lets the windows paint what it changed, as the display would have
// them do: what did not change is not repainted.
Time timed(const char *key, const std::function<void()> &work)
{
    PaintCount paints;
    qApp->installEventFilter(&paints);
    const double c0 = Bench::threadCpuMs();
    QElapsedTimer t;
    t.start();
    work();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const Time spent{t.nsecsElapsed() / 1e6, Bench::threadCpuMs() - c0};
    qApp->removeEventFilter(&paints);
    if (paints.n == 0)
        std::printf("# %s: nothing was painted\n", key);
    return spent;
}

double rssMb() { return Bench::statusKb("VmRSS") / 1024.0; }
double peakMb() { return Bench::statusKb("VmHWM") / 1024.0; }
// The heap in use (the program's and the libraries' allocations) and, of it, the engine's
// highest since the last look (its page caches, schemas and statements).
double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
double engineHighMb() { return double(sqlite3_memory_highwater(1)) / (1024.0 * 1024.0); }

void closeNow(QWidget *w)
{
    if (w)
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void clickTitle(DbGrid *grid, const QString &field)
{
    const int c = grid->columnOf(field);
    if (c < 0)
        std::printf("# no column %s\n", qPrintable(field));
    else
        emit grid->horizontalHeader()->sectionClicked(c);
}

// One session; prints "key phase value" lines for the parent.
int session(const QString &path)
{
    DataModule dm(path);
    Msg::setHook([](const Msg::Shown &s) {
        std::printf("# unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    auto out = [](const char *key, int phase, double v) { std::printf("%s %d %.3f\n", key, phase, v); };
    // With each time, the process's peak so far: where the peak of the session is reached.
    auto outTime = [](const char *key, int phase, Time t) {
        std::printf("%s %d %.3f\n%s.cpu %d %.3f\n%s.peak %d %.1f\n%s.heap %d %.1f\n%s.engine %d %.1f\n", key, phase,
                    t.wall, key, phase, t.cpu, key, phase, peakMb(), key, phase, heapMb(), key, phase, engineHighMb());
    };
    std::printf("startRss 0 %.1f\n", rssMb());
    QString searched[2];

    for (int phase = 0; phase < 2; ++phase) {
        // The goods list and the member list, as a shop has them open all day.
        if (phase == 1) {
            closeNow(counterWindow);
            closeNow(goodsListWindow);
            closeNow(memberListWindow);
        }
        outTime("list", phase, timed("list", [] { GoodsListWindow::openWindow(); }));
        outTime("members", phase, timed("members", [] { MemberListWindow::openWindow(); }));
        double before = rssMb();
        outTime("counter", phase, timed("counter", [] { CounterWindow::openWindow(); }));
        out("counterMem", phase, rssMb() - before);
        out("rssListsCounter", phase, rssMb());

        // The sort of the list by a title with an index behind it, and by one without.
        before = rssMb();
        outTime("sort", phase, timed("sort", [] { clickTitle(goodsListWindow->grid, u"ppgg"_s); }));
        out("sortMem", phase, rssMb() - before);
        before = rssMb();
        outTime("sortNoIndex", phase, timed("sortNoIndex", [] { clickTitle(goodsListWindow->grid, u"kcsl"_s); }));
        out("sortNoIndexMem", phase, rssMb() - before);

        // The goods picker beside the counter: all goods, the first row picked.
        closeNow(counterGoodsPicker);
        CounterGoodsPicker::openWindow();
        QCoreApplication::processEvents();
        counterGoodsPicker->grid->setCurrentIndex(counterGoodsPicker->grid->model()->index(0, 0));
        before = rssMb();
        outTime("pick", phase, timed("pick", [] { counterGoodsPicker->xuan->click(); }));
        out("pickMem", phase, rssMb() - before);

        // A long name typed at once: few rows match, so the whole catalogue is searched.
        const QString name = phase == 0 ? u"全棉四件套 1.8米 #1999"_s : u"天丝床单 2.0米 #7"_s;
        outTime("search", phase, timed("search", [&] { counterGoodsPicker->nameSearch->setText(name); }));
        // The bare engine's side is text of its own: the benchmark's constant name as a literal.
        auto likeLiteral = [](QString v) { return u"LIKE '%"_s + v.replace(u'\'', u"''"_s) + u"%'"_s; };
        searched[phase] = u"SELECT * FROM sp WHERE id IN (SELECT id FROM sp WHERE ppgg "_s + likeLiteral(name)
                          + u" AND txm "_s + likeLiteral(QString()) + u") ORDER BY id"_s;
        counterGoodsPicker->nameSearch->clear();
        QCoreApplication::processEvents();   // the picker's full list paints before the next step

        // The counter's held-bill picker, through the counter's button as the cashier opens
        // it: "open" ends when the picker has painted (the modal runner's hook is called once
        // it is shown and its events, its paint among them, are processed); the round trip
        // also closes it and repaints what it covered.
        Time shown;
        PaintCount paints;
        paints.dialogsOnly = true;
        const double c0 = Bench::threadCpuMs();
        QElapsedTimer opened;
        opened.start();
        Modal::setHook([&](QDialog *) {
            shown = {opened.nsecsElapsed() / 1e6, Bench::threadCpuMs() - c0};
            paints.stop = true;
        });
        qApp->installEventFilter(&paints);
        const Time round = timed("heldRound", [] { counterWindow->heldButton->click(); });
        qApp->removeEventFilter(&paints);
        Modal::setHook({});
        if (paints.n == 0)
            std::printf("# the held-bill picker did not paint\n");
        outTime("held", phase, shown);
        outTime("heldRound", phase, round);
        out("rssEnd", phase, rssMb());
    }
    std::printf("peakRss 0 %.1f\n", peakMb());

    // The bare engine doing the search's work: the goods whose name holds the text found
    // through the name index, every row stepped and each value read, on a connection of its
    // own opened before the clock with an empty page cache, as every snapshot's is after
    // a write. After the memory figures, so its cache is not in them.
    for (int phase = 0; phase < 2; ++phase) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const QByteArray key = "PRAGMA key='" + Schema::databaseKey() + "'";
        sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
        const QByteArray pages = "PRAGMA cipher_page_size=" + QByteArray::number(dm.connection.pageSize());
        sqlite3_exec(db, pages.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA cache_size=-20480", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);   // the key derived
        const QByteArray sql = searched[phase].toUtf8();
        const double c0 = Bench::threadCpuMs();
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        qint64 read = 0;   // what was read, so that no reading is left out
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                read += Bench::readColumns(st);
        } else {
            std::printf("# the bare engine refused the search: %s\n", sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
        outTime("searchRaw", phase, {t.nsecsElapsed() / 1e6, Bench::threadCpuMs() - c0});
        std::printf("searchRawRead %d %lld\n", phase, read);
        sqlite3_close(db);
    }
    Msg::setHook({});
    closeNow(counterGoodsPicker);
    closeNow(counterWindow);
    closeNow(goodsListWindow);
    closeNow(memberListWindow);
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
double worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Bills for the held-bill picker: all audited but a few held ones.
void addBills(const QString &path, int bills)
{
    DataModule dm(path);
    Connection &c = dm.connection;
    int have = c.scalar(u"SELECT count(*) FROM xsglz"_s).toInt();
    if (have >= bills)
        return;
    Transaction tx(c);
    sqlite3_stmt *st = Bench::prepare(c, u"INSERT INTO xsglz (dh,kdrq,zhidan,rq,jsr,hybm,hymc,bcjf,bz,hjsl,hjje,shbj) "
                                 u"VALUES (?,?,'系统管理员',?,'王五','100001','会员',1,'',2,199,?)"_s);
    const QDate start = QDate::currentDate().addDays(-2000);
    for (int i = have; i < bills; ++i) {
        const QDate d = start.addDays(i / 100);
        const QString day = d.toString(u"yyyy-MM-dd"_s);
        Bench::bindValue(st, 1, u"XS%1%2"_s.arg(d.toString(u"yyyyMMdd"_s)).arg(i % 100 + 1, 4, 10, QChar(u'0')));
        Bench::bindValue(st, 2, day);
        Bench::bindValue(st, 3, day);
        Bench::bindValue(st, 4, i % 10000 == 0 ? u"未审核"_s : u"已审核"_s);
        if (sqlite3_step(st) != SQLITE_DONE)
            c.fail();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    tx.commit();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--session") == 0) {
        // The platform's notices would only clutter the figures.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
            if (type >= QtCriticalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit() + "/odv-e2e-runtime");
        QDir().mkpath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        Application app(argc, argv);
        return session(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int members = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int bills = argc > 3 ? std::atoi(argv[3]) : 200000;
    const int sessions = argc > 4 ? std::atoi(argv[4]) : 9;
    const QString path = argc > 5 ? QString::fromLocal8Bit(argv[5]) : u"/tmp/odv-e2e/ODVData1.mdb"_s;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QElapsedTimer t;
        t.start();
        SampleData::Sizes sizes;
        sizes.goods = goods;
        sizes.members = members;
        SampleData::createFile(path, sizes);
        std::printf("sample file made in %.1f s: %s\n", t.elapsed() / 1000.0, qPrintable(path));
    }
    {
        // A file made before the larger pages is moved to them, as compaction does it.
        DataModule dm(path);
        if (dm.connection.pageSize() != Connection::NewPageSize && Maintenance::compact(dm))
            std::printf("%s: moved to %d-byte pages by compaction\n", qPrintable(path), dm.connection.pageSize());
    }
    addBills(path, bills);
    std::printf("%s: %d goods, %d members, %d bills; %d sessions\n", qPrintable(path), goods, members, bills,
                sessions);

    // key -> phase -> values over the sessions
    QMap<QString, std::vector<double>> cold, warm;
    for (int s = 0; s < sessions; ++s) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {u"--session"_s, path});
        p.waitForFinished(600000);
        if (p.exitCode() != 0) {
            std::printf("session %d failed (exit %d)\n", s + 1, p.exitCode());
            return 1;
        }
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            if (line.startsWith('#')) {
                std::printf("%s\n", line.constData());
                continue;
            }
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 3)
                continue;
            (f[1] == "0" ? cold : warm)[QString::fromLatin1(f[0])].push_back(f[2].toDouble());
        }
    }

    std::printf("\n%-52s %21s %21s  %s\n", "", "cold: median / worst", "warm: median / worst", "goal");
    for (const Item &it : items) {
        const auto &c = cold[QString::fromLatin1(it.key)];
        const auto &w = warm[QString::fromLatin1(it.key)];
        const bool met = worst(c) < it.goalMs && worst(w) < it.goalMs;
        const QByteArray goal = it.goalMs <= 0 ? QByteArray()
                                : "< " + QByteArray::number(it.goalMs) + " ms "
                                      + (met ? "met" : median(c) < it.goalMs && median(w) < it.goalMs ? "median met"
                                                                                                       : "NOT MET");
        std::printf("%-52s %9.1f / %6.1f ms %9.1f / %6.1f ms  %s\n", it.what, median(c), worst(c), median(w),
                    worst(w), goal.constData());
        const auto &cc = cold[QString::fromLatin1(it.key) + u".cpu"_s];
        const auto &wc = warm[QString::fromLatin1(it.key) + u".cpu"_s];
        std::printf("%-52s %9.1f / %6.1f ms %9.1f / %6.1f ms\n", "  CPU time of this thread", median(cc), worst(cc),
                    median(wc), worst(wc));
        if (it.memKey) {
            const auto &mc = cold[QString::fromLatin1(it.memKey)];
            const auto &mw = warm[QString::fromLatin1(it.memKey)];
            std::printf("%-52s %9.1f / %6.1f MB %9.1f / %6.1f MB\n", "  growth of the resident set", median(mc),
                        worst(mc), median(mw), worst(mw));
        }
    }
    auto mem = [&](const char *what, const char *key, bool both, const char *goal) {
        const auto &c = cold[QString::fromLatin1(key)];
        const auto &w = warm[QString::fromLatin1(key)];
        if (both)
            std::printf("%-52s %9.1f / %6.1f MB %9.1f / %6.1f MB  %s\n", what, median(c), worst(c), median(w),
                        worst(w), goal);
        else
            std::printf("%-52s %9.1f / %6.1f MB %21s  %s\n", what, median(c), worst(c), "", goal);
    };
    // Where the memory goes, step by step: the process's peak so far, the heap in use after
    // the step, and the engine's highest during it.
    const std::pair<const char *, const char *> views[] = {
        {".peak", "the process's peak so far, after"},
        {".heap", "the heap in use after"},
        {".engine", "the engine's highest during"}};
    for (const auto &[suffix, title] : views) {
        std::printf("\n%-52s %21s %21s\n", title, "cold: median / worst", "warm: median / worst");
        for (const Item &it : items) {
            const auto &c = cold[QString::fromLatin1(it.key) + QString::fromLatin1(suffix)];
            const auto &w = warm[QString::fromLatin1(it.key) + QString::fromLatin1(suffix)];
            std::printf("%-52s %9.1f / %6.1f MB %9.1f / %6.1f MB\n", it.what, median(c), worst(c), median(w), worst(w));
        }
    }
    mem("process memory at start (resident)", "startRss", false, "");
    mem("process memory after the lists and the counter", "rssListsCounter", true, "< 100 MB");
    mem("process memory at the end of the session", "rssEnd", true, "< 100 MB");
    mem("process memory, peak of the session", "peakRss", false, "< 100 MB");
    return 0;
}
