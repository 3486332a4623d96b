// The statistics charts on a large shop (1,000,000 sales detail rows over two years, the
// sample of bench_salesstats): the chart of a sales statistics run opened and drawn, then
// redrawn, for each grouping over one month and over the whole history, and the commission
// chart; each against the chart's statements (for the commission, the two its pass reads)
// stepped in turn through the bare engine on a connection of its own in the same run
// (statements prepared before the clock). A sales chart reads its statements at once on two
// threads: its wall time can be below the bare engine's; CPU times count every thread.
//
//   bench_chart [salesRows=1000000] [goods=200000]
// ODV_BENCH_DB=<file> keeps the generated database there and reuses it on the next run
// (the same file bench_salesstats makes).
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "sales/StatisticsChart.h"
#include "sales/SalesDetailWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include "sales/CommissionWindow.h"
#include "sales/logic/ChartFigures.h"
#include "sales/logic/Commission.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <sqlcipher/sqlite3.h>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {
// CPU time of the whole process (every thread), in milliseconds.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The wall time of the work; its CPU time (all threads) goes to `cpu`. On a machine others
// share, the wall time also counts waiting for a core.
double timed(const std::function<void()> &work, std::vector<double> *cpu = nullptr)
{
    QElapsedTimer t;
    const double c0 = processCpuMs();
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    if (cpu)
        cpu->push_back(processCpuMs() - c0);
    return ms;
}

void cpuLine(const std::vector<double> &cpu)
{
    Bench::reportRuns("    the same, CPU time (all threads)", cpu);
}

// The chart's statements through the engine alone, one after the other on one thread: a
// new read-only connection under the key, the statements prepared before the clock, every
// row stepped and its columns read. (The chart reads its parts at once on two threads.)
std::vector<double> bare(Connection &c, const QList<Query> &sqls, int runs)
{
    std::vector<double> ms;
    std::unique_ptr<Engine> reader = c.openReader();
    if (!reader)
        return ms;
    sqlite3 *db = SqlCipherEngine::nativeHandle(reader.get());
    std::vector<sqlite3_stmt *> sts;
    for (const Query &q : sqls) {
        sqlite3_stmt *st = nullptr;
        const QByteArray text = q.text().toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
            std::printf("bare engine: %s\n", sqlite3_errmsg(db));
            continue;
        }
        // The conditions' values (dates, texts) bound before the clock.
        for (int i = 0; i < q.values.size(); ++i) {
            const QByteArray v = q.values[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        sts.push_back(st);
    }
    qint64 sink = 0;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        ms.push_back(timed(
            [&] {
                for (sqlite3_stmt *st : sts) {
                    while (sqlite3_step(st) == SQLITE_ROW)
                        sink += Bench::readColumns(st);
                    sqlite3_reset(st);
                }
            },
            &cpu));
    }
    Bench::reportRuns("    its statements in turn, bare engine", ms);
    Bench::reportRuns("    its statements in turn, bare engine, CPU time", cpu);
    for (sqlite3_stmt *st : sts)
        sqlite3_finalize(st);
    if (sink == 42)
        std::printf(" ");
    return ms;
}

StatisticsChart *openChart(QToolButton *button, QApplication &app)
{
    button->click();
    app.processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<StatisticsChart *>(w); c && c->isVisible())
            return c;
    return nullptr;
}
} // namespace

// The chart opened from its button (the cold run), then refreshed and repainted five times
// (the warm runs); nullptr when no chart window came up.
StatisticsChart *timeChart(QToolButton *button, QApplication &app, std::vector<double> &runs, std::vector<double> &cpu)
{
    StatisticsChart *chart = nullptr;
    runs.push_back(timed([&] { chart = openChart(button, app); }, &cpu));
    if (!chart)
        return nullptr;
    for (int i = 0; i < 5; ++i)
        runs.push_back(timed(
            [&] {
                chart->refresh();
                chart->repaint();
                app.processEvents();
            },
            &cpu));
    return chart;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int goods = argc > 2 ? std::atoi(argv[2]) : 200000;
    QTemporaryDir dir;
    QString path = qEnvironmentVariable("ODV_BENCH_DB");
    if (path.isEmpty())
        path = dir.filePath(u"ODVData1.mdb"_s);
    if (!QFileInfo::exists(path)) {
        SampleData::Sizes sizes;
        sizes.goods = goods;
        sizes.members = 20000;
        sizes.salesRows = rows;
        const double ms = timed([&] { SampleData::createFile(path, sizes); });
        std::printf("generated %s in %.1f s\n", qPrintable(path), ms / 1000);
    }
    Msg::setHook([](const Msg::Shown &s) {
        if (s.text != u"统计完毕！"_s)
            std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    Modal::setHook([](QDialog *d) { d->reject(); });

    DataModule dm(path);
    Connection &c = dm.connection;
    std::printf("%s sales detail rows, %s goods; memory after opening %.0f MB\n",
                qPrintable(c.scalar(u"SELECT count(*) FROM xsfx"_s).toString()),
                qPrintable(c.scalar(u"SELECT count(*) FROM sp"_s).toString()), Bench::rssMb());
    const QDate today = QDate::currentDate();
    LineFilter month;
    month.dated = true;
    month.from = today.addMonths(-1);
    month.to = today;
    const LineFilter all;

    SalesStatisticsWindow::openWindow();
    app.processEvents();
    const char *names[] = {"goods", "member", "handler"};
    const char *groupColumn[] = {"", "hybm", "jsr"};
    for (int g = 0; g < 3; ++g)
        for (const LineFilter *f : {static_cast<const LineFilter *>(&month), &all}) {
            salesStatisticsWindow->compute(*f, Grouping(g));
            app.processEvents();
            std::vector<double> runs, cpu;
            StatisticsChart *chart = timeChart(salesStatisticsWindow->chartButton, app, runs, cpu);
            if (!chart) {
                std::printf("no chart window\n");
                return 1;
            }
            const QByteArray what = QByteArray("sales chart by ") + names[g] + (f == &month ? ", one month" : ", whole history");
            Bench::reportRuns(what.constData(), runs, "(target < 2000 ms)");
            cpuLine(cpu);
            ChartFigures::Lines lines;
            lines.table = u"xsfx"_s;
            lines.group = QString::fromLatin1(groupColumn[g]);
            const std::vector<double> raw = bare(c, ChartFigures::statements(lines, f->conditions(salesLines())), 4);
            std::printf("    %lld periods (%s), %lld groups; ratio of warm medians (wall) %.2f\n",
                        qint64(chart->figures().periods.size()), chart->figures().monthly ? "months" : "days",
                        qint64(chart->figures().groups.size()),
                        Bench::median(std::vector<double>(runs.begin() + 1, runs.end()))
                            / std::max(0.001, Bench::median(std::vector<double>(raw.begin() + 1, raw.end()))));
            chart->close();
            app.processEvents();
        }
    salesStatisticsWindow->close();
    app.processEvents();

    CommissionWindow::openWindow();
    app.processEvents();
    for (bool dated : {true, false}) {
        commissionWindow->dateRangeCheck->setChecked(dated);
        commissionWindow->fromDate->setDate(today.addMonths(-1));
        commissionWindow->toDate->setDate(today);
        commissionWindow->computeButton->click();
        app.processEvents();
        std::vector<double> runs, cpu;
        StatisticsChart *chart = timeChart(commissionWindow->BBchart, app, runs, cpu);
        if (!chart) {
            std::printf("no chart window\n");
            return 1;
        }
        Bench::reportRuns(dated ? "commission chart, one month" : "commission chart, whole history", runs,
                          "(target < 2000 ms)");
        cpuLine(cpu);
        // What the chart's pass reads (Commission::computeByDay): the goods' factors, then the
        // sales by date; the pass binds the dates, here they are written in.
        QString sales = u"select txm,ppgg,dw,jsr,sl,je,rq from xsfx where jsr is not null"_s;
        if (dated)
            sales += u" and rq>='%1' and rq<='%2'"_s.arg(today.addMonths(-1).toString(u"yyyy-MM-dd"_s),
                                                        today.toString(u"yyyy-MM-dd"_s));
        const std::vector<double> raw =
            bare(c, {u"select txm,ppgg,dw,slt,jet from sp order by txm,ppgg,dw,id"_s, sales + u" order by rq,jsr"_s}, 4);
        std::printf("    %lld periods (%s), %lld handlers; ratio of warm medians (wall) %.2f\n",
                    qint64(chart->figures().periods.size()), chart->figures().monthly ? "months" : "days",
                    qint64(chart->figures().groups.size()),
                    Bench::median(std::vector<double>(runs.begin() + 1, runs.end()))
                        / std::max(0.001, Bench::median(std::vector<double>(raw.begin() + 1, raw.end()))));
        // The pass alone: as the table counts (goods-key order), and with the days, as the
        // chart counts.
        for (bool byDay : {false, true}) {
            std::vector<double> pass, passCpu;
            for (int i = 0; i < 4; ++i)
                pass.push_back(timed(
                    [&] {
                        if (byDay)
                            Commission::computeByDay(c, QString(), dated, today.addMonths(-1), today);
                        else
                            Commission::compute(c, QString(), dated, today.addMonths(-1), today);
                    },
                    &passCpu));
            Bench::reportRuns(byDay ? "    the pass with the days (the chart's)" : "    the pass without them (the table's)",
                              pass);
            Bench::reportRuns("    the same, CPU time", passCpu);
        }
        chart->close();
        app.processEvents();
    }
    commissionWindow->close();
    app.processEvents();
    std::printf("whole process: %.0f MB resident now, %.0f MB at the peak\n", Bench::rssMb(), Bench::peakRssMb());
    return 0;
}
