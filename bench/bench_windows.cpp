// Every window of the menus, opened on a large shop as the operator opens them: each menu
// item is triggered, the window (or dialog) paints, and it is closed again. Two rounds in
// one process: the first is each window's cold open, the second its warm one. Prints the
// time until painted (wall and this thread's CPU), the process's memory after each, and
// every item over 100 ms.
//
// Usage: bench_windows [file=/tmp/shop/ODVData1.mdb] [goods=200000] [members=100000]
//                      [sales rows=300000] [purchase rows=50000]
// The file is made once with these sizes (about a minute) and reused.
#include "BenchUtil.h"
#include "SampleData.h"
#include "admin/logic/Session.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Application.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Shell.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
// The items that open a window or a dialog; those that end the session, replace or clear
// the database, or leave the program for another are not taken.
const char *const Items[] = {"N101", "N102", "N201", "N202", "N203", "N204", "N206", "N301", "N302", "N303",
                             "N304", "N306", "N401", "N402", "N403", "N404", "N406", "N407", "N701", "N702",
                             "N704", "N705", "N707", "N802", "N806", "N810"};

// One measured item: wall and this thread's CPU milliseconds, resident memory in MB, and the class
// of what opened.
struct Figure {
    double wall = 0;
    double cpu = 0;
    double rss = 0;
    QString shown;   // the window or dialog that came up
};
} // namespace

int main(int argc, char **argv)
{
    // Forces Qt's offscreen platform when none is chosen, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Debug and warning messages are dropped; by the QtMsgType order critical, fatal and info
    // messages pass and go to stderr, keeping stdout for the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    Application app(argc, argv);
    // The size arguments below matter only when the file does not exist yet; an existing file is
    // reused as it is.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"/tmp/shop/ODVData1.mdb"_s;
    if (!QFileInfo::exists(path)) {
        SampleData::Sizes s;
        s.goods = argc > 2 ? std::atoi(argv[2]) : 200000;
        s.members = argc > 3 ? std::atoi(argv[3]) : 100000;
        s.salesRows = argc > 4 ? std::atoi(argv[4]) : 300000;
        s.purchaseRows = argc > 5 ? std::atoi(argv[5]) : 50000;
        // The parent directory is created first so the sample file can be written into it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QElapsedTimer t;
        t.start();
        SampleData::createFile(path, s);
        std::printf("sample file made in %.1f s\n", t.elapsed() / 1000.0);
    }
    DataModule dm(path);
    // The counts are read back from the file, so a reused file reports its real sizes, not the
    // arguments.
    std::printf("%s: %s goods, %s members, %s sales lines, %s purchases\n", qPrintable(path),
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM sp"_s).toString()),
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM kh"_s).toString()),
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM xsfx"_s).toString()),
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM cgfx"_s).toString()));
    const QString admin = Session::administratorName();
    // The operators dataset is narrowed to the administrator's row before the session starts under
    // that name.
    dm.operators->reopen(u"select * from yhsz where yhmc='"_s + admin + u"'"_s);
    Session::current().start(dm, admin);

    QStringList messages;
    // Each message's text is collected for the current item and answered No, so questions are
    // declined and the item carries on.
    Msg::setHook([&messages](const Msg::Shown &s) {
        messages << s.text;
        return QMessageBox::No;
    });
    // Every request to hand off to the shell is answered true without running anything.
    Shell::setHook([](Shell::Kind, const QString &) { return true; });
    std::printf("process memory before the main window: %.1f MB\n", Bench::statusKb("VmRSS") / 1024.0);
    MainWindow main;
    std::printf("process memory with the main window built: %.1f MB\n", Bench::statusKb("VmRSS") / 1024.0);
    // A fixed size keeps the painted area the same from run to run.
    main.resize(1366, 740);
    main.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    std::printf("process memory with the main window up: %.1f MB\n", Bench::statusKb("VmRSS") / 1024.0);

    QElapsedTimer clock;
    double cpu0 = 0;
    Figure modal;
    // When a dialog reaches the Modal hook, the wall and CPU time at that moment and the dialog's
    // class are recorded; for items that open a dialog these replace the after-events figure.
    Modal::setHook([&](QDialog *d) {
        modal = {clock.nsecsElapsed() / 1e6, Bench::threadCpuMs() - cpu0, 0,
                 QString::fromLatin1(d->metaObject()->className())};
    });

    // rounds[0] holds the cold opens and rounds[1] the warm ones, one Figure per entry of Items in
    // order, so the table can pair them by index.
    std::vector<Figure> rounds[2];
    std::vector<std::pair<const char *, Figure>> queries;
    for (int round = 0; round < 2; ++round) {
        for (const char *name : Items) {
            // Actions are found by object name; an item whose action is missing still gets an
            // empty Figure so the indices stay aligned.
            QAction *a = main.findChild<QAction *>(QString::fromLatin1(name));
            Figure f;
            if (!a) {
                rounds[round].push_back(f);
                continue;
            }
            messages.clear();
            modal = {};
            cpu0 = Bench::threadCpuMs();
            clock.start();
            a->trigger();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            // Memory is left at 0 here and filled once the item's figures are settled.
            f = {clock.nsecsElapsed() / 1e6, Bench::threadCpuMs() - cpu0, 0, QString()};
            if (!modal.shown.isEmpty()) {
                f.wall = modal.wall;
                f.cpu = modal.cpu;
                f.shown = modal.shown;
            } else if (QMdiSubWindow *sub = main.MdiArea->activeSubWindow(); sub && sub->widget()) {
                f.shown = QString::fromLatin1(sub->widget()->metaObject()->className());
            }
            if (!messages.isEmpty())
                f.shown += u" [message: "_s + messages.join(u" | "_s) + u"]"_s;
            f.rss = Bench::statusKb("VmRSS") / 1024.0;
            rounds[round].push_back(f);
            // The list's own query ("查询") with what its dialog offers first: no dates
            // ticked, so the whole history.
            QMdiSubWindow *sub = main.MdiArea->activeSubWindow();
            // Only a list whose SB77 button reads "查询" is taken, and only in the cold round, so
            // each list's query is measured once.
            auto *query = sub && sub->widget() ? sub->widget()->findChild<QAbstractButton *>(u"SB77"_s) : nullptr;
            Figure q;
            if (round == 0 && query && query->text() == u"查询"_s) {
                // While the query runs, the hook presses the dialog's BitBtn1 button and records
                // the dialog's class, so the query goes ahead with the dialog's initial settings.
                Modal::setHook([&](QDialog *d) {
                    if (auto *ok = d->findChild<QAbstractButton *>(u"BitBtn1"_s))
                        ok->click();
                    q.shown = QString::fromLatin1(d->metaObject()->className());
                });
                messages.clear();
                cpu0 = Bench::threadCpuMs();
                clock.start();
                query->click();
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                q.wall = clock.nsecsElapsed() / 1e6;
                q.cpu = Bench::threadCpuMs() - cpu0;
                q.rss = Bench::statusKb("VmRSS") / 1024.0;
                if (!messages.isEmpty())
                    q.shown += u" [message: "_s + messages.join(u" | "_s) + u"]"_s;
                // The original hook is restored so dialogs of the following items are measured
                // again.
                Modal::setHook([&](QDialog *d) {
                    modal = {clock.nsecsElapsed() / 1e6, Bench::threadCpuMs() - cpu0, 0,
                             QString::fromLatin1(d->metaObject()->className())};
                });
                queries.emplace_back(name, q);
            }
            // All subwindows are closed and their deferred deletions and remaining events handled,
            // so the next item starts on an empty MDI area.
            main.MdiArea->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    std::printf("\n%-6s %-30s %22s %22s %9s\n", "item", "opened", "cold: wall / CPU", "warm: wall / CPU",
                "memory");
    int slow = 0;
    for (size_t i = 0; i < std::size(Items); ++i) {
        const Figure &c = rounds[0][i], &w = rounds[1][i];
        // A row counts as slow when either the cold or the warm wall time exceeds 100 ms; the
        // memory column shows the warm round's figure.
        const bool over = c.wall > 100 || w.wall > 100;
        slow += over;
        std::printf("%-6s %-30s %10.1f / %6.1f ms %10.1f / %6.1f ms %6.1f MB%s\n", Items[i], qPrintable(c.shown),
                    c.wall, c.cpu, w.wall, w.cpu, w.rss, over ? "  over 100 ms" : "");
    }
    std::printf("\nEach list's query over the whole history (its dialog as it opens, dates not ticked):\n");
    for (const auto &[name, q] : queries) {
        // Query timings count toward the slow total too, so the total is the 26 items plus the
        // queries measured.
        slow += q.wall > 100;
        std::printf("%-6s %-30s %10.1f / %6.1f ms %6.1f MB%s\n", name, qPrintable(q.shown), q.wall, q.cpu, q.rss,
                    q.wall > 100 ? "  over 100 ms" : "");
    }
    // VmHWM is the process's peak resident size, printed next to the current VmRSS.
    std::printf("\nitems over 100 ms: %d of %zu; process memory at the end %.1f MB, peak %.1f MB (target < 100 MB)\n",
                slow, std::size(Items) + queries.size(), Bench::statusKb("VmRSS") / 1024.0, Bench::statusKb("VmHWM") / 1024.0);
    std::printf("  of which the program's own (anonymous) %.1f MB, mapped files (libraries, fonts) %.1f MB\n",
                Bench::statusKb("RssAnon") / 1024.0, Bench::statusKb("RssFile") / 1024.0);
    // Both hooks are cleared before the main window and application are destroyed.
    Msg::setHook({});
    Modal::setHook({});
    return 0;
}
