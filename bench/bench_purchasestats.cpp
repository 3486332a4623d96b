// Purchase statistics on a shop with a long purchase history (200,000 purchase rows over
// two years on 20,000 goods): each grouping over one month and over the whole history,
// against the same statement stepped through the raw engine in the same run, and the
// drill-down into the purchase list.
//
//   bench_purchasestats [purchaseRows=200000] [goods=20000]
// ODV_BENCH_DB=<file> keeps the generated database there and reuses it on the next run.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "stock/PurchaseListWindow.h"
#include "stock/PurchaseStatisticsWindow.h"
#include <QToolButton>
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// Timings of one measurement in milliseconds, in the order they were taken; the first entry counts
// as the cold run.
struct Series {
    std::vector<double> ms;
    double cold() const { return ms.empty() ? 0 : ms.front(); }
    // Median of the warm runs only. The first entry is dropped, the rest are sorted and the upper
    // middle is taken: 7 runs leave 6 warm ones, and index 3, the fourth smallest, is reported.
    // With fewer than two entries the cold time is reported instead.
    double median() const
    {
        if (ms.size() < 2)
            return cold();
        std::vector<double> w(ms.begin() + 1, ms.end());
        std::sort(w.begin(), w.end());
        return w[w.size() / 2];
    }
    // Slowest of all runs, the cold one included; 0 when nothing was measured.
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Wall-clock milliseconds of one call of work, read from the nanosecond timer.
double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// One output row: the label padded to 50 columns, then the cold, warm median and worst times, then
// the optional target text.
void line(const char *what, const Series &s, const char *target = "")
{
    std::printf("%-50s cold %8.1f  warm median %8.1f  worst %8.1f ms  %s\n", what, s.cold(), s.median(), s.worst(),
                target);
}

// Purchase rows on the sample goods: suppliers and handlers from their tables, dates
// spread evenly over the two years up to today, one in twenty a return.
void fillPurchases(Connection &c, int rows)
{
    // The goods' code, spec, unit and purchase price, read once so each inserted row copies a
    // whole goods row. Columns 0 to 2 are bound as they are, and column 3 is the price.
    QList<QVariantList> goods = c.rows(u"SELECT txm, ppgg, dw, jj FROM sp ORDER BY id"_s);
    QStringList suppliers, staff;
    for (const QVariantList &r : c.rows(u"SELECT mc FROM ghs ORDER BY id"_s))
        suppliers << r.value(0).toString();
    for (const QVariantList &r : c.rows(u"SELECT xm FROM yg ORDER BY id"_s))
        staff << r.value(0).toString();
    // A fixed seed, so a regenerated file holds the same rows on every run.
    QRandomGenerator rnd(20261213);
    const QDate today = QDate::currentDate();
    // All inserts go into one transaction, committed once at the end.
    Transaction tx(c);
    sqlite3_stmt *in = Bench::prepare(c, u"INSERT INTO cgfx (shbj, rq, ghs, jsr, txm, ppgg, dw, jg, sl, je, bz) "
                                 u"VALUES ('已审核', ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"_s);
    for (int i = 0; i < rows; ++i) {
        const QVariantList &g = goods[rnd.bounded(int(goods.size()))];
        const Decimal jg = Dataset::toDecimal(g.value(3));
        // Quantity from 1 to 20. One draw in twenty comes out 0 and turns the line into a return
        // with a negative quantity.
        Decimal sl = Decimal(1 + int(rnd.bounded(20)));
        if (rnd.bounded(20) == 0)
            sl = -sl;
        // Rows walk back from today by i*730/rows days. With 200,000 rows, row 0 is today, row 274
        // is one day back and row 199,999 is 729 days back. The product is taken in 64 bits
        // because i*730 leaves the int range above about 2.9 million rows.
        Bench::bindValue(in, 1, today.addDays(-(qint64(i) * 730 / rows)).toString(u"yyyy-MM-dd"_s));
        Bench::bindValue(in, 2, suppliers[rnd.bounded(int(suppliers.size()))]);
        Bench::bindValue(in, 3, staff[rnd.bounded(int(staff.size()))]);
        for (int k = 0; k < 3; ++k)
            Bench::bindValue(in, 4 + k, g.value(k));
        Bench::bindValue(in, 7, QVariant::fromValue(jg));
        Bench::bindValue(in, 8, QVariant::fromValue(sl));
        // Amount is price times quantity, rounded to cents, so returns get negative amounts.
        Bench::bindValue(in, 9, QVariant::fromValue((jg * sl).round2()));
        // Any result other than done goes to the connection's failure path. The reset then lets
        // the same statement be rebound for the next row, and its bindings are simply overwritten.
        if (sqlite3_step(in) != SQLITE_DONE)
            c.fail();
        sqlite3_reset(in);
    }
    sqlite3_finalize(in);
    tx.commit();
}

// The statement stepped through the engine, every row's two sums read as the window reads
// them (values prepared before the clock: the statement text).
void rawStatistics(Connection &c, const Query &q, int &rowsOut)
{
    // Preparing happens inside each timed call, so it is part of what the raw figure costs.
    sqlite3_stmt *st = Bench::prepare(c, q.text());
    for (int i = 0; i < q.values.size(); ++i) {
        // Every value is bound as UTF-8 text. SQLITE_TRANSIENT makes the engine copy the bytes,
        // since v is gone at the end of the iteration.
        const QByteArray v = q.values[i].toString().toUtf8();
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    int n = 0;
    qint64 zsl = 0, zje = 0;
    // The two sums are the last two result columns, whatever columns the grouping puts before
    // them.
    const int a = sqlite3_column_count(st) - 2;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each sum is turned into Decimal's raw integer and added up, per row, while stepping.
        zsl += Decimal::fromDouble(sqlite3_column_double(st, a)).raw();
        zje += Decimal::fromDouble(sqlite3_column_double(st, a + 1)).raw();
        ++n;
    }
    sqlite3_finalize(st);
    rowsOut = n;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both sizes come from the command line; atoi yields 0 for text that isn't a number.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int goods = argc > 2 ? std::atoi(argv[2]) : 20000;
    QTemporaryDir dir;
    QString path = qEnvironmentVariable("ODV_BENCH_DB");
    if (path.isEmpty())
        path = dir.filePath(u"ODVData1.mdb"_s);
    // Generation runs only when the file is absent, so a kept ODV_BENCH_DB file is reused as is
    // and the command-line sizes then have no effect. The generating DataModule is destroyed with
    // the lambda, before the measured one opens.
    if (!QFileInfo::exists(path)) {
        const double ms = timed([&] {
            SampleData::Sizes sizes;
            sizes.goods = goods;
            SampleData::createFile(path, sizes);
            DataModule dm(path);
            fillPurchases(dm.connection, rows);
        });
        std::printf("generated %s in %.1f s\n", qPrintable(path), ms / 1000);
    }
    // Any message other than the completion notice is printed. Every message is answered with Ok,
    // so no box waits for a click.
    Msg::setHook([](const Msg::Shown &s) {
        if (s.text != u"统计完毕！"_s)
            std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    // Any modal dialog is rejected at once.
    Modal::setHook([](QDialog *d) { d->reject(); });

    DataModule dm(path);
    Connection &c = dm.connection;
    std::printf("%s purchase rows, %s goods\n", qPrintable(c.scalar(u"SELECT count(*) FROM cgfx"_s).toString()),
                qPrintable(c.scalar(u"SELECT count(*) FROM sp"_s).toString()));
    // Resident memory before the statistics window opens, compared with the figures printed at the
    // end.
    const long rssStart = Bench::statusKb("VmRSS");

    PurchaseStatisticsWindow::openWindow();
    app.processEvents();
    const QDate today = QDate::currentDate();
    LineFilter month;
    month.dated = true;
    month.from = today.addMonths(-1);
    month.to = today;
    const LineFilter all;
    const char *names[] = {"no grouping", "by supplier", "by handler"};
    // Three groupings over two filters give six measurements. names is indexed by the same g that
    // is cast to Grouping, so the two orders must agree.
    for (int g = 0; g < 3; ++g)
        for (const LineFilter *f : {static_cast<const LineFilter *>(&month), &all}) {
            // The window's statement for this filter and grouping, built once outside the timing,
            // so the raw runs measure only preparing, binding and stepping.
            const Query sql = LineStatistics::statement(purchaseLines(), *f, Grouping(g));
            Series s, raw;
            int rawRows = 0;
            // Raw and window runs alternate in each of the seven rounds, so both meet the file in
            // a similar cache state.
            for (int i = 0; i < 7; ++i) {
                raw.ms.push_back(timed([&] { rawStatistics(c, sql, rawRows); }));
                s.ms.push_back(timed([&] {
                    purchaseStatisticsWindow->compute(*f, Grouping(g));
                    app.processEvents();
                }));
            }
            const QByteArray what = QByteArray("statistics, ") + names[g] + (f == &month ? ", one month" : ", whole history");
            line(what.constData(), s, f == &month ? "(target < 300 ms)" : "(target < 2000 ms)");
            line("  raw engine, same statement", raw);
            // Ratios compare the window with the raw engine: warm median against warm median, cold
            // against cold.
            std::printf("    %d rows (raw %d), quantity %s, amount %s; ratio median %.2f, cold %.2f\n",
                        dm.purchaseStatistics->recordCount(), rawRows, qPrintable(purchaseStatisticsWindow->panelText(2)),
                        qPrintable(purchaseStatisticsWindow->panelText(3)), s.median() / raw.median(), s.cold() / raw.cold());
        }
    // ---- drill-down from statistics by supplier over a month into the purchase list
    {
        purchaseStatisticsWindow->compute(month, Grouping::Party);
        Series s;
        const int total = dm.purchaseStatistics->recordCount();
        // At most 12 drills, spread over the result. With 300 rows the step is 25, so rows 0, 25,
        // ..., 275 are used. With no rows the loop doesn't run, and the division is never reached.
        const int n = std::min(total, 12);
        for (int i = 0; i < n; ++i) {
            dm.purchaseStatistics->setCurrentIndex(i * (total / n));
            s.ms.push_back(timed([&] {
                purchaseStatisticsWindow->detailButton->click();
                app.processEvents();
            }));
        }
        line("drill-down (statistics by supplier, one month)", s, "(target < 100 ms)");
        // Only the last drill's row count and quantity are shown.
        std::printf("    last drill: %d purchase rows, quantity %s\n", ListWindow::countOf(dm.purchases),
                    qPrintable(purchaseListWindow->panelText(2)));
        purchaseListWindow->close();
        app.processEvents();
    }
    purchaseStatisticsWindow->close();
    app.processEvents();
    std::printf("memory: VmRSS at start %ld kB, now %ld kB, peak (VmHWM) %ld kB\n", rssStart, Bench::statusKb("VmRSS"),
                Bench::statusKb("VmHWM"));
    return 0;
}
