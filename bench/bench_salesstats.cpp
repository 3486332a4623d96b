// Sales history on a large shop (200,000 goods, 1,000,000 sales detail rows over two
// years): opening the sales detail list, the statistics by each grouping over a month and
// over the whole history, the commission table, the drill-down, and the un-audit of a
// 50-line bill against the same statements through the raw engine in one transaction, and
// the checkout posting of that bill again on the full history (what the indexes cost it).
// Also checks that the totals over a million REAL amounts agree with an exact decimal sum.
//
//   bench_salesstats [salesRows=1000000] [goods=200000]
// ODV_BENCH_DB=<file> keeps the generated database there and reuses it on the next run.
#include "BenchUtil.h"
#include "SampleData.h"
#include "admin/logic/Maintenance.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "sales/SalesDetailWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include "sales/SalesBillListWindow.h"
#include "sales/CommissionWindow.h"
#include "sales/logic/SalesBill.h"
#include "sales/logic/SalesBillAdmin.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Sums.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <sqlcipher/sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Milliseconds per run in the order taken; the first entry is the cold run.
struct Series {
    std::vector<double> ms;
    double cold() const { return ms.empty() ? 0 : ms.front(); }
    // Warm median: the cold run is left out and the upper middle of the rest is taken. Five runs
    // leave four, so index 2, the third smallest, is reported. A single run reports itself.
    double median() const
    {
        if (ms.size() < 2)
            return cold();
        std::vector<double> w(ms.begin() + 1, ms.end());
        std::sort(w.begin(), w.end());
        return w[w.size() / 2];
    }
    // Slowest run, the cold one included; 0 when empty.
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void line(const char *what, const Series &s, const char *target)
{
    std::printf("%-52s cold %8.1f  warm median %8.1f  worst %8.1f ms  %s\n", what, s.cold(), s.median(), s.worst(),
                target);
}

// Steps a write statement and resets it for rebinding. Any result but done, read-only statements
// included, goes to the connection's failure path.
void stepDone(Connection &c, sqlite3_stmt *st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        c.fail();
    sqlite3_reset(st);
}
} // namespace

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
    // The sales rows are generated only when the file is missing; a kept file is reused with
    // whatever sizes it was made with.
    if (!QFileInfo::exists(path)) {
        SampleData::Sizes sizes;
        sizes.goods = goods;
        sizes.members = 20000;
        sizes.salesRows = rows;
        const double ms = timed([&] { SampleData::createFile(path, sizes); });
        std::printf("generated %s in %.1f s\n", qPrintable(path), ms / 1000);
    }
    Msg::setHook([](const Msg::Shown &s) {
        // Besides the completion notice, the un-audit's confirmation is expected. Every message is
        // answered with Ok, which lets the un-audit go ahead, and any other text is printed.
        if (s.text != u"统计完毕！"_s && s.text != u"确定要反审此单据么？"_s)
            std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    Modal::setHook([](QDialog *d) { d->reject(); });

    // Only a file named by ODV_BENCH_DB is checked. If its page size differs from
    // Connection::NewPageSize, it is compacted, in a DataModule closed before the timed open
    // below.
    if (!qEnvironmentVariableIsEmpty("ODV_BENCH_DB")) {
        // A file kept from before the larger pages is moved to them, as compaction does it.
        DataModule dm(path);
        if (dm.connection.pageSize() != Connection::NewPageSize) {
            const double ms = timed([&] { Maintenance::compact(dm); });
            std::printf("%s: moved to %d-byte pages by compaction in %.1f s\n", qPrintable(path), dm.connection.pageSize(),
                        ms / 1000);
        }
    }

    Series opening;
    DataModule *dmp = nullptr;
    // The DataModule is created on the heap inside the timed call, so it outlives the timing; it
    // is deleted at the end of main.
    opening.ms.push_back(timed([&] { dmp = new DataModule(path); }));
    DataModule &dm = *dmp;
    Connection &c = dm.connection;
    std::printf("%s sales detail rows, %s goods, %s bills; opening the file (indexes checked) %.1f ms\n",
                qPrintable(c.scalar(u"SELECT count(*) FROM xsfx"_s).toString()),
                qPrintable(c.scalar(u"SELECT count(*) FROM sp"_s).toString()),
                qPrintable(c.scalar(u"SELECT count(*) FROM xsglz"_s).toString()), opening.cold());
    const QDate today = QDate::currentDate();

    // ---- the sales detail list on today's rows
    {
        Series s;
        // Eight opens, each closed again so the next one is a fresh open. The row count and total
        // are printed for the first only.
        for (int i = 0; i < 8; ++i) {
            s.ms.push_back(timed([&] {
                SalesDetailWindow::openWindow();
                app.processEvents();
            }));
            if (i == 0)
                std::printf("  today: %d rows, total %s\n", ListWindow::countOf(dm.salesDetails), qPrintable(salesDetailWindow->panelText(4)));
            salesDetailWindow->close();
            app.processEvents();
        }
        line("open the sales detail list (today)", s, "(target < 100 ms)");
    }

    // ---- statistics, each grouping, one month and the whole history
    SalesStatisticsWindow::openWindow();
    app.processEvents();
    const char *names[] = {"no grouping", "by member", "by handler"};
    LineFilter month;
    month.dated = true;
    month.from = today.addMonths(-1);
    month.to = today;
    const LineFilter all;
    for (int g = 0; g < 3; ++g)
        for (const LineFilter *f : {static_cast<const LineFilter *>(&month), &all}) {
            Series s;
            // Five runs per case: one cold and four warm.
            for (int i = 0; i < 5; ++i)
                s.ms.push_back(timed([&] {
                    salesStatisticsWindow->compute(*f, Grouping(g));
                    app.processEvents();
                }));
            const QByteArray what = QByteArray("statistics, ") + names[g] + (f == &month ? ", one month" : ", whole history");
            // Month figures share one target; over the whole history, the ungrouped case has the
            // lower one.
            line(what.constData(), s, f == &month ? "(target < 150 ms)" : g == 0 ? "(target < 1000 ms)" : "(target < 1500 ms)");
            std::printf("    %d rows, amount %s\n", dm.salesStatistics->recordCount(), qPrintable(salesStatisticsWindow->panelText(3)));
        }

    // ---- exact sums: a million REAL amounts against an exact decimal sum
    {
        // The ungrouped whole-history total is computed first, so the panel holds the figure
        // compared below.
        salesStatisticsWindow->compute(all, Grouping::None);
        qint64 exact = 0;   // in ten-thousandths
        sqlite3_stmt *st = Bench::prepare(c, u"SELECT je FROM xsfx"_s);
        while (sqlite3_step(st) == SQLITE_ROW)
            exact += Decimal::fromDouble(sqlite3_column_double(st, 0)).raw();
        sqlite3_finalize(st);
        const QString exactText = Decimal::fromRaw(exact).toString();
        // The engine's own sum over je, through Sums::over with no condition; the first entry is
        // the one column asked for.
        const QString sql = Sums::over(u"xsfx"_s, {u"je"_s}, {}).value(0);
        // The sums agree only when both the engine sum and the panel text round to the same cents
        // as the exact sum.
        std::printf("sum of je: exact %s, engine sum() %s, statistics total %s: %s\n", qPrintable(exactText),
                    qPrintable(sql), qPrintable(salesStatisticsWindow->panelText(3)),
                    Decimal::fromString(sql).round2() == Decimal::fromRaw(exact).round2()
                            && Decimal::fromString(salesStatisticsWindow->panelText(3)).round2() == Decimal::fromRaw(exact).round2()
                        ? "agree to the cent"
                        : "DISAGREE");
    }

    // ---- drill-down from statistics by member over a month
    {
        salesStatisticsWindow->compute(month, Grouping::Party);
        Series s;
        // Up to 12 drills spread evenly over the rows; with fewer rows each row is drilled once,
        // and with none nothing is.
        const int n = std::min(dm.salesStatistics->recordCount(), 12);
        for (int i = 0; i < n; ++i) {
            dm.salesStatistics->setCurrentIndex(i * (dm.salesStatistics->recordCount() / n));
            s.ms.push_back(timed([&] {
                salesStatisticsWindow->detailButton->click();
                app.processEvents();
            }));
        }
        line("drill-down (statistics by member, one month)", s, "(target < 100 ms)");
        // The drill-down leaves the sales detail list open; it is closed here before the
        // statistics window.
        salesDetailWindow->close();
        app.processEvents();
    }
    salesStatisticsWindow->close();
    app.processEvents();

    // ---- the commission table
    CommissionWindow::openWindow();
    app.processEvents();
    // The commission table is measured with the date range on, then off. The same month is set as
    // the range both times.
    for (bool dated : {true, false}) {
        commissionWindow->dateRangeCheck->setChecked(dated);
        commissionWindow->fromDate->setDate(today.addMonths(-1));
        commissionWindow->toDate->setDate(today);
        Series s;
        for (int i = 0; i < 5; ++i)
            s.ms.push_back(timed([&] {
                commissionWindow->computeButton->click();
                app.processEvents();
            }));
        line(dated ? "commission, one month" : "commission, whole history", s,
             dated ? "(target < 300 ms)" : "(target < 2000 ms)");
        std::printf("    %d handlers, total %s\n", dm.commissions->recordCount(), qPrintable(commissionWindow->panelText(4)));
    }
    commissionWindow->close();
    app.processEvents();

    // ---- un-audit of a 50-line bill, against the raw engine
    const QString card = c.scalar(u"SELECT bm FROM kh WHERE ztbj='可用' ORDER BY id"_s).toString();
    QStringList codes;
    // Every 3001st goods row, at most 50 of them: the codes of the 50-line bill.
    for (const QVariantList &r : c.rows(u"SELECT txm FROM sp WHERE id % 3001 = 1 ORDER BY id LIMIT 50"_s))
        codes << r.value(0).toString();
    // A number no bill has yet, also when the file is reused from an earlier run.
    int seq = 9990;
    // Counts down from 9990 until a number is free.
    while (c.exists(u"SELECT 1 FROM xsglz WHERE dh=?"_s, {SalesBill::numberFor(today, seq)}))
        --seq;
    const QString dh = SalesBill::numberFor(today, seq);
    const Lookup::Member m = Lookup::member(dm.connection, card).value_or(Lookup::Member{});
    for (const QString &code : codes)
        SalesBill::appendLine(dm, dh, SalesBill::lookupGoods(dm, code), m.discount, m.level);
    const SalesBill::Totals t = SalesBill::totals(SalesBill::readLines(dm, SalesBill::Mode::New, dh));
    const SalesBill::Header h = SampleData::saleHeader(dh, today, m, t);
    // Checked out once as a new bill, so the loop below starts from a posted bill. The second
    // amount is the rounded total less 10.
    SalesBill::checkout(dm, SalesBill::Mode::New, h, t.amount.round1(), t.amount.round1() - Decimal(10), today);
    // Points salesBills at this bill alone, so its id can be read.
    auto onBill = [&] { dm.salesBills->reopen(Query({u"SELECT * FROM xsglz"_s, u"where dh=?"_s}, {dh})); };
    // The checkout posting pays for every index on the detail rows: timed here on the
    // full history, where each new row lands in large indexes.
    Series posting;
    // Puts the bill back after each un-audit by checking it out again in Modify mode, timed each
    // time. posting therefore collects two entries per raw round and one per list run.
    auto settleAgain = [&] {
        onBill();
        posting.ms.push_back(timed([&] {
            SalesBill::checkout(dm, SalesBill::Mode::Modify, h, t.amount.round1(), t.amount.round1() - Decimal(10),
                                today);
        }));
    };

    // Prepared once for all nine raw un-audits and finalized after the loop.
    sqlite3_stmt *findMember = Bench::prepare(c, u"SELECT rowid, zjf, zxf FROM kh WHERE bm=? AND mc=?"_s);
    sqlite3_stmt *updMember = Bench::prepare(c, u"UPDATE kh SET zjf=?, zxf=? WHERE rowid=?"_s);
    sqlite3_stmt *lines = Bench::prepare(c, u"SELECT txm, ppgg, dw, sl, cbjg FROM xsglc WHERE dh=?"_s);
    sqlite3_stmt *findGoods = Bench::prepare(c, u"SELECT rowid, kcsl, kcjg FROM sp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id LIMIT 1"_s);
    sqlite3_stmt *updGoods = Bench::prepare(c, u"UPDATE sp SET kcsl=?, kcje=? WHERE rowid=?"_s);
    sqlite3_stmt *delDetail = Bench::prepare(c, u"DELETE FROM xsfx WHERE dh=?"_s);
    sqlite3_stmt *delDebt = Bench::prepare(c, u"DELETE FROM ysfx WHERE dh=?"_s);
    sqlite3_stmt *repaid = Bench::prepare(c, u"SELECT 1 FROM skfx WHERE dh=?"_s);
    sqlite3_stmt *updHeader = Bench::prepare(c, u"UPDATE xsglz SET shbj='未审核' WHERE dh=?"_s);
    auto dec = [](const Decimal &d) { return QVariant::fromValue(d); };
    Series viaRules, raw;
    // Each round runs the un-audit through the rules, re-posts, runs the raw un-audit, then
    // re-posts again. So every un-audit starts from the same posted bill.
    for (int run = 0; run < 9; ++run) {
        onBill();
        // The bill's id from the reopened dataset, read before the clock starts.
        const qint64 id = dm.salesBills->value(u"id"_s).toLongLong();
        viaRules.ms.push_back(timed([&] { SalesBillAdmin::unaudit(dm, id); }));
        settleAgain();
        raw.ms.push_back(timed([&] {
            c.exec(u"BEGIN IMMEDIATE"_s);
            Bench::bindValue(repaid, 1, dh);
            // The repayment lookup is stepped and reset inside the transaction, so the raw run
            // does that read too.
            sqlite3_step(repaid);
            sqlite3_reset(repaid);
            Bench::bindValue(findMember, 1, h.hybm);
            Bench::bindValue(findMember, 2, h.hymc);
            if (sqlite3_step(findMember) == SQLITE_ROW) {
                const qint64 rid = sqlite3_column_int64(findMember, 0);
                // The member gives back the bill's points and its amount rounded to one decimal,
                // the figures the checkout added.
                const Decimal zjf = Dataset::toDecimal(Bench::columnValue(findMember, 1)) - h.bcjf;
                const Decimal zxf = Dataset::toDecimal(Bench::columnValue(findMember, 2)) - h.hjje.round1();
                sqlite3_reset(findMember);
                Bench::bindValue(updMember, 1, dec(zjf));
                Bench::bindValue(updMember, 2, dec(zxf));
                sqlite3_bind_int64(updMember, 3, rid);
                stepDone(c, updMember);
            } else {
                sqlite3_reset(findMember);
            }
            Bench::bindValue(lines, 1, dh);
            // lines stays on its current row while findGoods and updGoods run for it. Each line's
            // quantity goes back into stock and the value is recomputed: 9 in stock at 2.50 with 3
            // back gives 12 worth 30.00.
            while (sqlite3_step(lines) == SQLITE_ROW) {
                // The line's first three columns, code, spec and unit, are bound straight into the
                // goods lookup.
                for (int i = 0; i < 3; ++i)
                    Bench::bindValue(findGoods, i + 1, Bench::columnValue(lines, i));
                const Decimal sl = Dataset::toDecimal(Bench::columnValue(lines, 3));
                if (sqlite3_step(findGoods) == SQLITE_ROW) {
                    const qint64 rid = sqlite3_column_int64(findGoods, 0);
                    const Decimal kcsl = Dataset::toDecimal(Bench::columnValue(findGoods, 1)) + sl;
                    const Decimal kcjg = Dataset::toDecimal(Bench::columnValue(findGoods, 2));
                    sqlite3_reset(findGoods);
                    Bench::bindValue(updGoods, 1, dec(kcsl));
                    Bench::bindValue(updGoods, 2, dec((kcjg * kcsl).round2()));
                    sqlite3_bind_int64(updGoods, 3, rid);
                    stepDone(c, updGoods);
                } else {
                    sqlite3_reset(findGoods);
                }
            }
            // Reset after the last row so it can be rebound in the next round.
            sqlite3_reset(lines);
            // The bill's detail rows and receivable are deleted and its header mark is changed,
            // all before COMMIT.
            Bench::bindValue(delDetail, 1, dh);
            stepDone(c, delDetail);
            Bench::bindValue(delDebt, 1, dh);
            stepDone(c, delDebt);
            Bench::bindValue(updHeader, 1, dh);
            stepDone(c, updHeader);
            c.exec(u"COMMIT"_s);
        }));
        settleAgain();
    }
    for (sqlite3_stmt *st : {findMember, updMember, lines, findGoods, updGoods, delDetail, delDebt, repaid, updHeader})
        sqlite3_finalize(st);

    // The same un-audit as the operator starts it: from the bill list showing today's
    // bills, the list's current row on the bill (placed before the clock).
    Series fromList;
    SalesBillListWindow::openWindow();
    app.processEvents();
    int listed = 0;
    for (int run = 0; run < 5; ++run) {
        // Today's bills ordered by number; the query and the search below run before the clock
        // starts.
        salesBillListWindow->query(Query({u"where rq=?"_s}, {today.toString(u"yyyy-MM-dd"_s)}), u"order by dh"_s);
        listed = dm.salesBills->recordCount();
        int at = -1;
        // Linear search of the listed rows for the bill's number, stopping at the first match.
        for (int r = 0; r < listed && at < 0; ++r)
            if (Dataset::toText(dm.salesBills->valueAt(r, dm.salesBills->fieldIndex(u"dh"_s))) == dh)
                at = r;
        // If the list doesn't hold the bill, the remaining runs are skipped and fromList keeps
        // fewer entries.
        if (at < 0) {
            std::printf("the bill list does not show the bill\n");
            break;
        }
        dm.salesBills->setCurrentIndex(at);
        app.processEvents();
        fromList.ms.push_back(timed([&] {
            salesBillListWindow->unauditButton->click();
            app.processEvents();
        }));
        // Reads the header from the file to confirm the click left the mark the raw run also
        // writes.
        if (c.scalar(u"SELECT shbj FROM xsglz WHERE dh=?"_s, {dh}).toString() != u"未审核"_s)
            std::printf("the bill list did not un-audit the bill\n");
        settleAgain();
    }
    salesBillListWindow->close();
    app.processEvents();

    line("raw engine: un-audit statements, 50 lines, one tx", raw, "");
    line("un-audit of a 50-line bill", viaRules, "(target < 100 ms)");
    std::printf("  from the open bill list (%d bills listed):\n", listed);
    line("  un-audit of that bill, button to done", fromList, "(target < 100 ms)");
    line("checkout posting of that bill again (held)", posting, "");
    // Best is each series' fastest entry, the cold one included, since min_element looks at every
    // run.
    std::printf("  ratio un-audit/raw: median %.2f, best %.2f (target <= 2.0)\n", viaRules.median() / raw.median(),
                *std::min_element(viaRules.ms.begin(), viaRules.ms.end()) / *std::min_element(raw.ms.begin(), raw.ms.end()));
    // Median against median, and the list's slowest run against the raw slowest.
    std::printf("  ratio from the bill list/raw: median %.2f, worst/raw worst %.2f\n", fromList.median() / raw.median(),
                fromList.worst() / raw.worst());
    std::printf("whole process: resident %ld kB now, peak %ld kB\n", Bench::statusKb("VmRSS"), Bench::statusKb("VmHWM"));
    Msg::setHook({});
    Modal::setHook({});
    delete dmp;
    return 0;
}
