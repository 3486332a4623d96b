// The finance lists on a shop with 100,000 receivables and 200,000 customer repayments
// (and as many payables, shop repayments and 100,000 income and expense rows): opening
// each list (its total and first screen), the debt picker's search, and saving a
// repayment with its posting against the same statements through the raw engine in one
// transaction, in the same run.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "finance/DebtPicker.h"
#include "finance/DebtView.h"
#include "finance/ShopRepaymentsWindow.h"
#include "finance/CustomerRepaymentsWindow.h"
#include "finance/IncomeExpenseWindow.h"
#include "finance/PayablesWindow.h"
#include "finance/ReceivablesWindow.h"
#include "finance/logic/Debts.h"
#include "ui/DbGrid.h"
#include "ui/Msg.h"
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Runs a statement that must finish without returning a row; any other result goes to c.fail().
// The reset afterwards lets the same prepared statement be bound and run again for the next row.
void step(Connection &c, sqlite3_stmt *st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        c.fail();
    sqlite3_reset(st);
}

// Binds the list in order to parameters 1, 2, …, because SQLite numbers its parameters from one.
void bindAll(sqlite3_stmt *st, const QVariantList &v)
{
    for (int i = 0; i < v.size(); ++i)
        Bench::bindValue(st, i + 1, v[i]);
}

// Draws from 1 to 499,999 and multiplies by 100 to get the raw Decimal. For example, a draw of 25
// gives raw 2500.
QVariant money(QRandomGenerator &rnd) { return QVariant::fromValue(Decimal::fromRaw(rnd.bounded(1, 500000) * 100)); }

// Debts over the two years up to today (one in ten written by the counter), repayments
// on random debts, income and expenses; all through the engine, as fast as it goes.
void fill(Connection &c, int debts, int repayments)
{
    // The fixed seed makes every run draw the same sequence. The dates still move with the current
    // day.
    QRandomGenerator rnd(20261213);
    const QDate today = QDate::currentDate();
    const QStringList names = {u"张丽"_s, u"李强"_s, u"王芳"_s, u"陈静"_s, u"刘洋"_s, u"赵敏"_s};
    const QStringList suppliers = {u"云裳家纺"_s, u"暖居布业"_s, u"棉语纺织"_s, u"梦栖寝具"_s};
    // All inserts share one transaction, so the engine commits once rather than once per row.
    c.exec(u"BEGIN"_s);
    // The first pass fills ysfx and skfx with card and name columns. The second pass fills yffx
    // and fkfx with a ghs column instead.
    for (const bool members : {true, false}) {
        const QString t = members ? u"ysfx"_s : u"yffx"_s, r = members ? u"skfx"_s : u"fkfx"_s;
        // Each statement is prepared once per pass and reused for every row, because step() resets
        // it.
        sqlite3_stmt *d = Bench::prepare(c, members ? u"INSERT INTO ysfx (kdrq,dh,rq,hybm,hymc,qk,jsr,bz) VALUES (?,?,?,?,?,?,?,?)"_s
                                            : u"INSERT INTO yffx (kdrq,dh,rq,ghs,qk,jsr,bz) VALUES (?,?,?,?,?,?,?)"_s);
        sqlite3_stmt *p = Bench::prepare(c, members ? u"INSERT INTO skfx (shbj,rq,dh,hybm,hymc,je,jsr,bz) VALUES (?,?,?,?,?,?,?,?)"_s
                                            : u"INSERT INTO fkfx (shbj,rq,dh,ghs,je,jsr,bz) VALUES (?,?,?,?,?,?,?)"_s);
        // Every debt number of this pass is collected here, so that each repayment refers to a
        // debt that exists.
        QStringList numbers;
        // Holds a running count per prefix plus day, which gives each debt number its sequence. It
        // is declared inside the pass, so each pass starts from one.
        QHash<QString, int> perDay;
        for (int i = 0; i < debts; ++i) {
            // Row i lies (debts-1-i)*730/debts days back, which spreads the rows evenly with the
            // last row on today. With 100,000 debts, i=0 gives 99,999*730/100,000 = 729 days. The
            // qint64 keeps the product from overflowing int when the count is given in the
            // millions.
            const QDate day = today.addDays(-int(qint64(debts - 1 - i) * 730 / debts));
            const QString rq = day.toString(u"yyyy-MM-dd"_s);
            // A counter debt occurs only in the member pass, with a one-in-ten draw.
            const bool counter = members && rnd.bounded(10) == 0;
            const int seq = ++perDay[(counter ? u"XS"_s : u"YS"_s) + rq];
            // Builds the prefix, the day as yyyyMMdd, and the sequence padded to four digits. For
            // example, the third non-counter member debt of a day ends in 0003.
            const QString dh = (counter ? u"XS"_s : members ? u"YS"_s : u"YF"_s) + day.toString(u"yyyyMMdd"_s)
                               + u"%1"_s.arg(seq, 4, 10, QChar(u'0'));
            numbers << dh;
            // The card is a number from 100000 to 149999, bound as text.
            const QString card = u"%1"_s.arg(100000 + rnd.bounded(50000));
            const QString who = names[rnd.bounded(names.size())];
            if (members)
                bindAll(d, {rq, dh, rq, card, who, money(rnd), u"王五"_s, counter ? u"销售欠款"_s : QString()});
            else
                bindAll(d, {rq, dh, rq, suppliers[rnd.bounded(suppliers.size())], money(rnd), u"王五"_s, QString()});
            step(c, d);
        }
        for (int i = 0; i < repayments; ++i) {
            const QDate day = today.addDays(-int(qint64(repayments - 1 - i) * 730 / repayments));
            const QString rq = day.toString(u"yyyy-MM-dd"_s);
            // The debt is drawn at random, so one debt can be repaid many times or not at all. The
            // debt's qk is left unchanged here.
            const QString dh = numbers[rnd.bounded(numbers.size())];
            // About one repayment in twenty is marked 未审核.
            const QString shbj = rnd.bounded(20) == 0 ? u"未审核"_s : u"已审核"_s;
            if (members)
                bindAll(p, {shbj, rq, dh, u"%1"_s.arg(100000 + rnd.bounded(50000)), names[rnd.bounded(names.size())],
                            money(rnd), u"李四"_s, QString()});
            else
                bindAll(p, {shbj, rq, dh, suppliers[rnd.bounded(suppliers.size())], money(rnd), u"李四"_s, QString()});
            step(c, p);
        }
        sqlite3_finalize(d);
        sqlite3_finalize(p);
        Q_UNUSED(t);
        Q_UNUSED(r);
    }
    // szfx gets as many rows as there are debts, spread over the same 730 days.
    sqlite3_stmt *s = Bench::prepare(c, u"INSERT INTO szfx (rq,lb,xm,se,ze,jsr,bz) VALUES (?,?,?,?,?,?,'')"_s);
    for (int i = 0; i < debts; ++i) {
        const QString rq = today.addDays(-int(qint64(debts - 1 - i) * 730 / debts)).toString(u"yyyy-MM-dd"_s);
        // About one row in three is income. Income fills se and expense fills ze; the other column
        // gets a zero Decimal.
        const bool income = rnd.bounded(3) == 0;
        const QVariant zero = QVariant::fromValue(Decimal());
        bindAll(s, {rq, income ? u"收入"_s : u"支出"_s, income ? u"租金收入"_s : u"水电费"_s, income ? money(rnd) : zero,
                    income ? zero : money(rnd), u"王五"_s});
        step(c, s);
    }
    sqlite3_finalize(s);
    c.exec(u"COMMIT"_s);
}

// Opens a list from its menu entry and lets it paint its first screen; closes it again.
template <class W>
double openOnce(QApplication &app, QPointer<W> &ref, int *rows = nullptr)
{
    // The timer covers opening, event processing and a forced grid repaint, which makes the first
    // screen part of the figure.
    QElapsedTimer t;
    t.start();
    W::openWindow();
    app.processEvents();
    // This relies on openWindow having set ref; reading through it otherwise would dereference
    // null.
    ref->grid->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    // The row count is read after the clock stops, so it does not add to the figure.
    if (rows)
        *rows = ref->dataset()->fetchedCount();
    // The close is handled by processEvents before the next open starts.
    ref->close();
    app.processEvents();
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    // Defaults to offscreen so the bench runs without a display, while a platform already set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi turns a non-numeric argument into 0.
    const int debts = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repayments = argc > 2 ? std::atoi(argv[2]) : 200000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    // Goods and members are kept small, since only the finance tables matter here.
    sizes.goods = 1000;
    sizes.members = 1000;
    SampleData::createFile(path, sizes);
    {
        // This block ends the filling connection before DataModule opens the same file.
        Connection c;
        c.open(path, Schema::databaseKey());
        fill(c, debts, repayments);
    }
    DataModule dm(path);
    // Any message box is printed and answered Ok, so a dialog cannot stop the run and any
    // unexpected one shows up in the output.
    Msg::setHook([](const Msg::Shown &s) {
        std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    std::printf("%d receivables and payables, %d customer and shop repayments, %d income and expense rows\n", debts,
                repayments, debts);

    // ---- opening each list: the total (sum query) and the first screen, cold then warm
    const int Opens = 11;
    // Runs Opens openings of one list: the first is cold and the rest warm. The printed row count
    // comes from the last run.
    auto lists = [&](const char *what, auto &ref) {
        std::vector<double> runs;
        int rows = 0;
        for (int i = 0; i < Opens; ++i)
            runs.push_back(openOnce(app, ref, &rows));
        char label[120];
        std::snprintf(label, sizeof label, "open %s (%d rows read)", what, rows);
        Bench::reportRuns(label, runs, "(target < 300 ms)");
    };
    lists("TFysfx1 receivables, all rows", receivablesWindow);
    lists("TFskfx1 customer repayments, today", customerRepaymentsWindow);
    lists("TFyffx1 payables, all rows", payablesWindow);
    lists("TFfkfx1 shop repayments, today", shopRepaymentsWindow);
    lists("TFszfx1 income and expenses, today", incomeExpenseWindow);

    // ---- the debt picker: opening (every debt), then searches by card, name and number
    {
        std::vector<double> open, search;
        const QStringList cards = {u"1234"_s, u"100"_s, u"14999"_s, u"9"_s, u"12"_s};
        for (int i = 0; i < Opens; ++i) {
            QElapsedTimer t;
            t.start();
            // A new picker is built each run and deleted at its end, so every open starts afresh.
            auto *p = new DebtPicker(DebtView::receivables());
            p->show();   // empties the boxes and searches once
            app.processEvents();
            p->grid->repaint();
            open.push_back(t.nsecsElapsed() / 1e6);
            // Cycles through the card fragments. On odd runs the number box also gets YS, and on
            // even runs it is empty.
            p->searches[0]->setText(cards[i % cards.size()]);
            p->searches[2]->setText(i % 2 ? u"YS"_s : QString());
            t.restart();
            p->cha->click();
            app.processEvents();
            p->grid->repaint();
            search.push_back(t.nsecsElapsed() / 1e6);
            p->close();
            delete p;
        }
        Bench::reportRuns("picker TFxzys1 shown (every debt)", open, "(target < 100 ms)");
        Bench::reportRuns("picker TFxzys1 query by card and number", search, "(target < 100 ms)");
    }

    // ---- saving a repayment with its posting, against the raw engine
    const int Runs = 201;
    // Uses the DataModule's own connection, so the raw path and saveRepayment work on the same
    // file and cache.
    Connection &c = dm.connection;
    QStringList owing;
    // Reads Runs*4 = 804 recent debts with qk over 100. The first loop uses indices 0 to 401 and
    // the second uses the even indices 402 to 802, so no two timed saves touch the same debt.
    for (const QVariantList &r : c.rows(u"SELECT dh FROM ysfx WHERE qk > 100 ORDER BY id DESC LIMIT %1"_s.arg(Runs * 4)))
        owing << r.value(0).toString();
    // The picker above leaves the debt list's dataset open on its last search, shown by no
    // window: every posting that writes ysfx makes it read that search again. Measured as
    // it is, then with the dataset closed (the posting alone).
    std::printf("  debt dataset left open by the picker: %s (%d rows read)\n", dm.receivables->isOpen() ? "yes" : "no",
                dm.receivables->isOpen() ? dm.receivables->fetchedCount() : 0);
    const QDate today = QDate::currentDate();
    // Opens the customer repayment dataset on today's rows before timing, so saveRepayment runs
    // with it open.
    dm.customerRepayments->reopen(Query({u"SELECT * FROM skfx"_s, u"where rq=?"_s, u"order by id"_s},
                                        {today.toString(u"yyyy-MM-dd"_s)}));
    // The raw statements are prepared once, outside the clock.
    sqlite3_stmt *ins = Bench::prepare(c, u"INSERT INTO skfx (shbj,rq,hybm,hymc,dh,je,jsr,bz) VALUES (?,?,?,?,?,?,?,?)"_s);
    // If several rows share a number, the one with the lowest rowid is taken.
    sqlite3_stmt *find = Bench::prepare(c, u"SELECT rowid, qk FROM ysfx WHERE dh=? ORDER BY rowid LIMIT 1"_s);
    sqlite3_stmt *upd = Bench::prepare(c, u"UPDATE ysfx SET qk=? WHERE rowid=?"_s);
    const QString rq = today.toString(u"yyyy-MM-dd"_s);
    // The two take turns, so that a busy machine weighs on both alike.
    std::vector<double> viaRules, viaRulesAlone, raw;
    for (int i = 0; i < Runs; ++i) {
        // The amount is 1 on debt owing[2i]. The raw run takes owing[2i+1], so the two paths never
        // write the same row.
        const Debts::Repayment r{today, owing[2 * i], {u"100001"_s, u"张丽"_s}, Decimal(1), u"李四"_s, u"bench"_s};
        QElapsedTimer t;
        t.start();
        Debts::saveRepayment(dm, Debts::Receivables, Debts::Mode::New, r);
        viaRules.push_back(t.nsecsElapsed() / 1e6);

        const QVariantList values{u"已审核"_s, rq, u"100001"_s, u"张丽"_s, owing[2 * i + 1],
                                  QVariant::fromValue(Decimal(1)), u"李四"_s, u"bench"_s};
        t.restart();
        c.exec(u"BEGIN"_s);
        bindAll(ins, values);
        step(c, ins);
        Bench::bindValue(find, 1, values[4]);
        // If no debt carries the number, only the insert is committed.
        if (sqlite3_step(find) == SQLITE_ROW) {
            const qint64 rid = sqlite3_column_int64(find, 0);
            const Decimal left = Dataset::toDecimal(Bench::columnValue(find, 1)) - Decimal(1);
            // The read is reset before the update, so no statement is left pending on ysfx while
            // it is written.
            sqlite3_reset(find);
            Bench::bindValue(upd, 1, QVariant::fromValue(left));
            sqlite3_bind_int64(upd, 2, rid);
            step(c, upd);
        } else {
            sqlite3_reset(find);
        }
        c.exec(u"COMMIT"_s);
        raw.push_back(t.nsecsElapsed() / 1e6);
    }
    // The posting alone: nothing left open on ysfx.
    dm.receivables->close();
    for (int i = 0; i < Runs; ++i) {
        const Debts::Repayment r{today, owing[2 * (Runs + i)], {u"100001"_s, u"张丽"_s}, Decimal(1), u"李四"_s, u"bench"_s};
        QElapsedTimer t;
        t.start();
        Debts::saveRepayment(dm, Debts::Receivables, Debts::Mode::New, r);
        viaRulesAlone.push_back(t.nsecsElapsed() / 1e6);
    }
    for (sqlite3_stmt *st : {ins, find, upd})
        sqlite3_finalize(st);
    Bench::reportRuns("raw: repayment insert + debt row read and updated, one transaction", raw);
    Bench::reportRuns("saveRepayment: repayment row + posting, one transaction", viaRules);
    // The first run of each path is dropped from the medians as the cold one. The worst ratio on
    // the next line still includes it.
    const std::vector<double> rawWarm(raw.begin() + 1, raw.end()), rulesWarm(viaRules.begin() + 1, viaRules.end());
    std::printf("  ratio saveRepayment/raw: warm median %.2f, worst %.2f (target <= 2.0)\n",
                Bench::median(rulesWarm) / Bench::median(rawWarm), Bench::worst(viaRules) / Bench::worst(raw));
    const std::vector<double> aloneWarm(viaRulesAlone.begin() + 1, viaRulesAlone.end());
    Bench::reportRuns("saveRepayment, no dataset left open on ysfx", viaRulesAlone);
    std::printf("  ratio saveRepayment alone/raw: warm median %.2f, worst %.2f (target <= 2.0)\n",
                Bench::median(aloneWarm) / Bench::median(rawWarm), Bench::worst(aloneWarm) / Bench::worst(rawWarm));
    std::printf("process memory: %.1f MB resident, peak %.1f MB\n", Bench::rssMb(), Bench::peakRssMb());
    // Counts skfx rows marked bench, which includes every raw insert.
    std::printf("  check: %s repayments saved here, %s debts left\n",
                qPrintable(c.scalar(u"SELECT count(*) FROM skfx WHERE bz='bench'"_s).toString()),
                qPrintable(c.scalar(u"SELECT count(*) FROM ysfx"_s).toString()));
    // Removes the hook installed above.
    Msg::setHook({});
    return 0;
}
