// The counter on a large shop (200,000 goods, 100,000 members): scanning a code into the
// entry window and adding the line, and the checkout posting of a 50-line bill against
// the same statements through the raw engine in one transaction, in the same run.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "sales/CounterWindow.h"
#include "sales/logic/SalesBill.h"
#include "ui/Msg.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <sqlcipher/sqlite3.h>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Takes v by value, so sorting leaves the caller's series in order. The index is size*p clamped to
// the last element: 200 values at 0.95 give index 190, and at 0.5 index 100. An empty series gives
// 0.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}
double median(const std::vector<double> &v) { return percentile(v, 0.5); }

// One bill line copied out of SalesBill::Line before the clock starts, so the timed part only
// binds and steps.
struct Line {
    QString txm, ppgg, dw;
    Decimal sl, jg, je, cbjg, cbje, maoli;
};

// Steps a statement and resets it for reuse. A result other than done goes to the connection's
// failure path only for a statement that writes, so a read-only one may return a row without
// failing.
void step(Connection &c, sqlite3_stmt *st)
{
    if (sqlite3_step(st) != SQLITE_DONE && sqlite3_stmt_readonly(st) == 0)
        c.fail();
    sqlite3_reset(st);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int members = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    sizes.goods = goods;
    sizes.members = members;
    SampleData::createFile(path, sizes);
    DataModule dm(path);
    Msg::setHook([](const Msg::Shown &s) {
        std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    std::printf("%d goods, %d members\n", goods, members);

    QStringList codes;
    // Every 997th goods row gives about 200 codes on 200,000 goods. They are read once and reused
    // by both scan loops and by the bills.
    for (const QVariantList &r : dm.connection.rows(u"SELECT txm FROM sp WHERE id % 997 = 1 ORDER BY id"_s))
        codes << r.value(0).toString();
    // The first usable member past id 50,000; the card comes out empty if none qualifies.
    const QString card = dm.connection.scalar(u"SELECT bm FROM kh WHERE ztbj='可用' AND id > 50000 ORDER BY id"_s).toString();

    // ---- scanning into the entry window: each keystroke looks the code up, Enter adds the line
    {
        auto *w = new CounterWindow;
        w->show();
        app.processEvents();
        w->salespersonEdit->setText(u"王五"_s);
        w->cardEdit->setText(card);
        // perKey gets one entry per typed character; perScan and scanCpu get one per scanned code.
        std::vector<double> perKey, perScan, scanCpu;
        for (int i = 0; i < 200; ++i) {
            const QString code = codes[i % codes.size()];
            QElapsedTimer t;
            t.start();
            const double cpu0 = Bench::threadCpuMs();
            w->codeEdit->clear();
            for (QChar ch : code) {
                QElapsedTimer k;
                k.start();
                // insert goes through the line edit's editing path, so each character raises the
                // same text change and lookup that a key press would.
                w->codeEdit->insert(QString(ch));
                perKey.push_back(k.nsecsElapsed() / 1e6);
            }
            w->addLineButton->click();
            // repaint forces an immediate paint, so the time includes drawing the bill rather than
            // leaving it queued.
            app.processEvents();   // the bill's grid and totals repaint
            w->repaint();
            perScan.push_back(t.nsecsElapsed() / 1e6);
            // Thread CPU time over the same span, to tell computing apart from waiting.
            scanCpu.push_back(Bench::threadCpuMs() - cpu0);
        }
        // A scanner that hands over the whole code at once: one lookup, the append, the totals.
        std::vector<double> whole;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            // Stepping by 7 through the codes varies the goods from scan to scan. setText delivers
            // the code as one change, so there is one lookup.
            w->codeEdit->setText(codes[(i * 7) % codes.size()]);
            w->addLineButton->click();
            app.processEvents();
            w->repaint();
            whole.push_back(t.nsecsElapsed() / 1e6);
        }
        // All 400 scans went onto one bill, so its line count shows whether each was added.
        std::printf("bill of %s lines for member %s: total %s\n", qPrintable(QString::number(w->bill().lines().recordCount())),
                    qPrintable(card), qPrintable(w->amountTotalEdit->text()));
        Bench::report("one keystroke in the code (goods lookup), median", median(perKey));
        Bench::report("code typed key by key + Enter (13 lookups, add, totals), median", median(perScan),
                      "(target < 10 ms)");
        std::printf("  first scans: %.2f %.2f %.2f ms\n", perScan[0], perScan[1], perScan[2]);
        Bench::report("  the same, 95th percentile", percentile(perScan, 0.95));
        Bench::report("  the same, slowest of 200", *std::max_element(perScan.begin(), perScan.end()));
        Bench::report("  CPU time of the scan, 95th percentile", percentile(scanCpu, 0.95));
        Bench::report("  CPU time of the scan, slowest", *std::max_element(scanCpu.begin(), scanCpu.end()));
        Bench::report("whole code at once + add line + totals, median", median(whole), "(target < 10 ms)");
        Bench::report("  the same, 95th percentile", percentile(whole, 0.95));
        Bench::report("  the same, slowest of 200", *std::max_element(whole.begin(), whole.end()));
        w->close();
        delete w;
    }

    // ---- checkout posting of a 50-line bill
    const int lines = 50;
    // Each of the three measurements posts 15 bills. billNo grows across all of them, so every
    // bill gets a number of its own.
    const int Runs = 15;
    const QDate today = QDate::currentDate();
    int billNo = 100;
    auto header = [&](const QString &dh) {
        SalesBill::Header h;
        h.dh = dh;
        h.rq = today;
        h.zhidan = u"系统管理员"_s;
        h.jsr = u"王五"_s;
        // The member is looked up again for each bill. A card with no member leaves a default
        // Member, so the header's card and name are then default values.
        Lookup::Member m = Lookup::member(dm.connection, card).value_or(Lookup::Member{});
        h.hybm = m.card;
        h.hymc = m.name;
        return h;
    };
    // A bill of 50 unsaved lines, as the entry window leaves it (not timed).
    auto prepareBill = [&](const QString &dh) {
        // billNo*13+i picks the 50 codes, so each bill starts at a different place in the code
        // list.
        Lookup::Member m = Lookup::member(dm.connection, card).value_or(Lookup::Member{});
        // The 50 lines are appended in one transaction, outside any timing.
        Transaction tx(dm.connection);
        for (int i = 0; i < lines; ++i)
            SalesBill::appendLine(dm, dh, SalesBill::lookupGoods(dm, codes[(billNo * 13 + i) % codes.size()]), m.discount,
                                  m.level);
        tx.commit();
        return SalesBill::readLines(dm, SalesBill::Mode::New, dh);
    };
    std::vector<double> viaRules, viaRulesCpu, noTrail, noTrailCpu;
    auto postings = [&](std::vector<double> &times, std::vector<double> &cpu) {
        for (int run = 0; run < Runs; ++run) {
            const QString dh = SalesBill::numberFor(today, ++billNo);
            SalesBill::Header h = header(dh);
            // Totals come from the prepared lines before the clock starts, so only the checkout
            // call is timed.
            const SalesBill::Totals t = SalesBill::totals(prepareBill(dh));
            h.bcjf = t.points;
            h.hjsl = t.quantity;
            h.hjje = t.amount;
            QElapsedTimer timer;
            timer.start();
            const double cpu0 = Bench::threadCpuMs();
            // The amount passed is rounded to one decimal, the same rounding the raw run applies
            // to the receivable and to the member's spending.
            SalesBill::checkout(dm, SalesBill::Mode::New, h, t.amount.round1(), Decimal(0), today);
            times.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(Bench::threadCpuMs() - cpu0);
        }
    };
    postings(viaRules, viaRulesCpu);
    // The same postings without the audit trail's triggers, then the triggers back.
    for (const QString &t : Schema::auditedTables())
        for (const char *op : {"i", "u", "d"})
            dm.connection.exec(u"DROP TRIGGER IF EXISTS czrz_%1_%2"_s.arg(t, QLatin1StringView(op)));
    postings(noTrail, noTrailCpu);
    Schema::ensureAudit(dm.connection);

    // The same statements straight through the engine, prepared once, in one transaction.
    Connection &c = dm.connection;
    // Every statement is prepared once before the runs; step() resets each after use so it can be
    // rebound.
    auto prep = [&](const QString &sql) { return Bench::prepare(c, sql); };
    sqlite3_stmt *insHeader = prep(u"INSERT INTO xsglz (dh,kdrq,zhidan,rq,jsr,hybm,hymc,bcjf,bz,hjsl,hjje,shbj) "
                                   u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    sqlite3_stmt *insDetail = prep(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbjg,cbje,maoli,hybm,hymc,jsr,bz) "
                                   u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    sqlite3_stmt *findGoods = prep(u"SELECT rowid, kcsl, kcjg FROM sp WHERE txm=? AND ppgg=? AND dw=?"_s);
    sqlite3_stmt *updGoods = prep(u"UPDATE sp SET kcsl=?, kcje=? WHERE rowid=?"_s);
    sqlite3_stmt *insDebt = prep(u"INSERT INTO ysfx (dh,rq,jsr,hybm,hymc,qk,bz,kdrq) VALUES (?,?,?,?,?,?,?,?)"_s);
    sqlite3_stmt *findMember = prep(u"SELECT rowid, zjf, zxf FROM kh WHERE bm=? AND mc=?"_s);
    sqlite3_stmt *updMember = prep(u"UPDATE kh SET zjf=?, zxf=? WHERE rowid=?"_s);
    sqlite3_stmt *marks = prep(u"UPDATE xsglc SET bj='yz' WHERE bj='dz'"_s);
    std::vector<double> raw, rawCpu;
    for (int run = 0; run < Runs; ++run) {
        const QString dh = SalesBill::numberFor(today, ++billNo);
        const QList<SalesBill::Line> bill = prepareBill(dh);
        std::vector<Line> ls;
        for (const SalesBill::Line &l : bill)
            ls.push_back({l.txm, l.ppgg, l.dw, l.sl, l.jg, l.je, l.cbjg, l.cbje, l.maoli});
        const SalesBill::Header h = header(dh);
        const SalesBill::Totals t = SalesBill::totals(bill);
        const QString rq = today.toString(u"yyyy-MM-dd"_s);
        auto dec = [](const Decimal &d) { return QVariant::fromValue(d); };
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = Bench::threadCpuMs();
        // IMMEDIATE takes the write lock at the start, so all the bill's writes share one
        // transaction with no lock upgrade partway through.
        c.exec(u"BEGIN IMMEDIATE"_s);
        const QVariantList hv{dh, rq, h.zhidan, rq, h.jsr, h.hybm, h.hymc, dec(t.points), QString(),
                              dec(t.quantity), dec(t.amount), u"已审核"_s};
        for (int i = 0; i < hv.size(); ++i)
            Bench::bindValue(insHeader, i + 1, hv[i]);
        step(c, insHeader);
        for (const Line &l : ls) {
            const QVariantList dv{dh, rq, l.txm, l.ppgg, l.dw, dec(l.sl), dec(l.jg), dec(l.je), dec(l.cbjg),
                                  dec(l.cbje), dec(l.maoli), h.hybm, h.hymc, h.jsr, QString()};
            for (int i = 0; i < dv.size(); ++i)
                Bench::bindValue(insDetail, i + 1, dv[i]);
            step(c, insDetail);
            Bench::bindValue(findGoods, 1, l.txm);
            Bench::bindValue(findGoods, 2, l.ppgg);
            Bench::bindValue(findGoods, 3, l.dw);
            // Stock drops by the line's quantity, and its value becomes stock price times the new
            // quantity, rounded to cents. For example, 12 in stock at 2.50 with 3 sold leaves 9
            // worth 22.50.
            if (sqlite3_step(findGoods) == SQLITE_ROW) {
                const qint64 rid = sqlite3_column_int64(findGoods, 0);
                const Decimal kcsl = Dataset::toDecimal(Bench::columnValue(findGoods, 1)) - l.sl;
                const Decimal kcjg = Dataset::toDecimal(Bench::columnValue(findGoods, 2));
                // The lookup is reset as soon as its columns are read, and also when nothing was
                // found, so the next line binds into a statement that has finished.
                sqlite3_reset(findGoods);
                Bench::bindValue(updGoods, 1, dec(kcsl));
                Bench::bindValue(updGoods, 2, dec((kcjg * kcsl).round2()));
                sqlite3_bind_int64(updGoods, 3, rid);
                step(c, updGoods);
            } else {
                sqlite3_reset(findGoods);
            }
        }
        // The receivable gets the bill amount rounded to one decimal, the same figure the checkout
        // above is given.
        const QVariantList yv{dh, rq, h.jsr, h.hybm, h.hymc, dec(t.amount.round1()), u"销售欠款"_s, rq};
        for (int i = 0; i < yv.size(); ++i)
            Bench::bindValue(insDebt, i + 1, yv[i]);
        step(c, insDebt);
        Bench::bindValue(findMember, 1, h.hybm);
        Bench::bindValue(findMember, 2, h.hymc);
        if (sqlite3_step(findMember) == SQLITE_ROW) {
            const qint64 rid = sqlite3_column_int64(findMember, 0);
            // The member gains the bill's points and the rounded amount in spending. A member not
            // found by card and name is left alone.
            const Decimal zjf = Dataset::toDecimal(Bench::columnValue(findMember, 1)) + t.points;
            const Decimal zxf = Dataset::toDecimal(Bench::columnValue(findMember, 2)) + t.amount.round1();
            sqlite3_reset(findMember);
            Bench::bindValue(updMember, 1, dec(zjf));
            Bench::bindValue(updMember, 2, dec(zxf));
            sqlite3_bind_int64(updMember, 3, rid);
            step(c, updMember);
        } else {
            sqlite3_reset(findMember);
        }
        // Rows of xsglc marked 'dz' are set to 'yz', inside the same transaction.
        step(c, marks);
        c.exec(u"COMMIT"_s);
        raw.push_back(timer.nsecsElapsed() / 1e6);
        rawCpu.push_back(Bench::threadCpuMs() - cpu0);
    }
    // Finalized only after all runs, since every run reuses them.
    for (sqlite3_stmt *st : {insHeader, insDetail, findGoods, updGoods, insDebt, findMember, updMember, marks})
        sqlite3_finalize(st);

    Bench::reportRuns("raw: checkout statements of a 50-line bill, one transaction", raw);
    Bench::reportRuns("checkout posting of a 50-line bill", viaRules);
    // Median is compared with median and worst with worst: 13 ms against 10 ms gives 1.30, right
    // at the target.
    std::printf("  ratio posting/raw: median %.2f, worst %.2f (target <= 1.3)\n", median(viaRules) / median(raw),
                Bench::worst(viaRules) / Bench::worst(raw));
    Bench::reportRuns("checkout posting without the audit trail", noTrail);
    // The trail's cost in percent: 6.0 ms with triggers against 5.0 ms without gives +20.0 %.
    std::printf("  the audit trail's cost: median %+.1f %%, worst %+.1f %% (goal < 20 %%)\n",
                100 * (median(viaRules) / median(noTrail) - 1), 100 * (Bench::worst(viaRules) / Bench::worst(noTrail) - 1));
    Bench::reportRuns("  CPU time: raw", rawCpu);
    Bench::reportRuns("  CPU time: posting", viaRulesCpu);
    std::printf("  CPU ratio posting/raw: median %.2f\n", median(viaRulesCpu) / median(rawCpu));
    std::printf("process memory: %.1f MB resident, peak %.1f MB (target < 100 MB)\n", Bench::rssMb(),
                Bench::peakRssMb());
    // Detail and receivable row counts show the postings wrote their rows.
    std::printf("  check: %s sales detail rows, %s receivables\n",
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM xsfx"_s).toString()),
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM ysfx"_s).toString()));
    Msg::setHook({});
    return 0;
}
