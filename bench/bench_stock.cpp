// Purchasing and stock on a large shop (200,000 goods, 200,000 purchase rows and their
// postings): opening the stock view, the category clicks, the code lookup while typing
// in the purchase entry, saving one purchase with its posting (against the same
// statements through the raw engine in one transaction, in the same run), zeroing every
// displayed goods row, and opening the purchase list on today's rows.
#include "BenchUtil.h"
#include "SampleData.h"
#include "admin/logic/Session.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "masterdata/CategoryTree.h"
#include "stock/PurchaseListWindow.h"
#include "stock/StockViewWindow.h"
#include "stock/PurchaseDialog.h"
#include "stock/logic/StockPostings.h"
#include "ui/DbGrid.h"
#include "ui/Msg.h"
#include "ui/Sums.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <sqlcipher/sqlite3.h>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Converts the timer's nanoseconds to fractional milliseconds, e.g. 2,500,000 ns gives 2.5 ms;
// every wall-time figure in this file goes through it.
double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void settle(QWidget *w)
{
    // Pending events run first so queued work is handled, then the synchronous repaint makes the
    // measured span include painting the widget rather than only scheduling it.
    QApplication::processEvents();
    w->repaint();
}

// Closes a list window as the operator would (its dataset closes with it) and lets it go.
void closeWindow(QWidget *w)
{
    // Sending the posted DeferredDelete events right away destroys anything the close scheduled
    // for deletion, so the next timed open does not start with the previous instance still alive.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Used only for statements that must produce no rows: a row or an error (anything but SQLITE_DONE)
// goes to the connection's fail(). The reset afterwards lets the same prepared statement be bound
// and stepped again on the next save.
void step(Connection &c, sqlite3_stmt *st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        c.fail();
    sqlite3_reset(st);
}
} // namespace

int main(int argc, char **argv)
{
    // With no platform chosen, Qt's offscreen platform is forced so the benchmark runs headless;
    // an explicit setting is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument, so a bad argument means zero goods rather than the
    // default.
    const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int purchases = argc > 2 ? std::atoi(argv[2]) : 200000;
    // A tenth of the purchase rows, e.g. 200,000 purchases give 20,000 stock movements.
    const int movements = purchases / 10;
    // The temporary directory lives until main returns, so a generated file lasts the whole run
    // and is removed afterwards; a file named by ODV_BENCH_FILE is outside it and stays.
    QTemporaryDir dir;
    // ODV_BENCH_FILE names a sample file to keep between runs (made when missing).
    const QString kept = qEnvironmentVariable("ODV_BENCH_FILE");
    const QString path = kept.isEmpty() ? dir.filePath(u"ODVData1.mdb"_s) : kept;
    // The sample is built only when the file is missing; a kept file is reused with the sizes it
    // was made with, and the size arguments then have no effect.
    if (!QFile::exists(path)) {
        QElapsedTimer t;
        t.start();
        SampleData::Sizes sizes;
        sizes.goods = goods;
        sizes.members = 1000;
        SampleData::createFile(path, sizes);
        // This connection lives only inside the block, so it is gone before the DataModule below
        // opens the same file.
        Connection c;
        c.open(path, Schema::databaseKey());
        SampleData::fillStockDocuments(c, purchases, movements);
        std::printf("sample file: %d goods, %d purchase rows, %d stock movements, made in %.1f s\n", goods, purchases,
                    movements, ms(t) / 1000);
    }
    DataModule dm(path);
    Session::current().set(Session::administratorName(), Session::allRights());
    // Every message is answered Ok without being shown; anything that is not a question is
    // printed, so a warning raised during timed work appears in the output.
    Msg::setHook([](const Msg::Shown &s) {
        if (s.kind != Msg::Question)
            std::printf("unexpected message: %s\n", qPrintable(s.text));
        return QMessageBox::Ok;
    });
    const int Runs = 7;

    // ---- the stock view: totals and the first screen
    {
        std::vector<double> open, openCpu;
        for (int i = 0; i < Runs; ++i) {
            QElapsedTimer t;
            t.start();
            const double cpu0 = Bench::threadCpuMs();
            // openWindow sets the stockViewWindow global that the rest of this block and the
            // zeroing below use.
            StockViewWindow::openWindow();
            settle(stockViewWindow);
            open.push_back(ms(t));
            openCpu.push_back(Bench::threadCpuMs() - cpu0);
            // The last run keeps the window open, because the category clicks, the totals printout
            // and the first posting pass all run with it on screen.
            if (i + 1 < Runs)
                closeWindow(stockViewWindow);
        }
        Bench::reportRuns("stock view opens (totals + first screen)", open, "(target < 300 ms)");
        Bench::reportRuns("  CPU time of the opening", openCpu);
        std::vector<double> sums;
        for (int i = 0; i < Runs; ++i) {
            QElapsedTimer t;
            t.start();
            // The same kind of totals over sp's kcsl and kcje with no filter, timed on its own to
            // show how much of the opening it accounts for.
            Sums::over(u"sp"_s, {u"kcsl"_s, u"kcje"_s}, {});
            sums.push_back(ms(t));
        }
        Bench::reportRuns("  part: the totals query over all goods", sums);
        std::printf("  totals: %s / %s\n", qPrintable(stockViewWindow->panelText(2)), qPrintable(stockViewWindow->panelText(4)));

        // Category clicks: "全部类别" and each category in turn.
        StockViewWindow *v = stockViewWindow;
        // Top-level item 0 is the tree's root; clicking it is the all-categories case.
        QTreeWidgetItem *root = v->categoryTree->topLevelItem(0);
        std::vector<double> all, one, allCpu, oneCpu;
        for (int i = 0; i < Runs; ++i) {
            QElapsedTimer t;
            t.start();
            double cpu0 = Bench::threadCpuMs();
            // The signal is emitted directly instead of simulating the mouse, so the timed span
            // covers the handler and the repaint only.
            emit v->categoryTree->nodeClicked(root);
            settle(v);
            all.push_back(ms(t));
            allCpu.push_back(Bench::threadCpuMs() - cpu0);
            // The categories are taken in turn, e.g. with 4 children the seven runs click children
            // 0, 1, 2, 3, 0, 1, 2.
            QTreeWidgetItem *node = root->child(i % root->childCount());
            t.restart();
            cpu0 = Bench::threadCpuMs();
            emit v->categoryTree->nodeClicked(node);
            settle(v);
            one.push_back(ms(t));
            oneCpu.push_back(Bench::threadCpuMs() - cpu0);
        }
        Bench::reportRuns("\"全部类别\" click (all rows, totals)", all, "(target < 1 s)");
        Bench::reportRuns("one category click (its rows, totals)", one, "(target < 200 ms)");
        Bench::reportRuns("  CPU time: \"全部类别\"", allCpu);
        Bench::reportRuns("  CPU time: one category", oneCpu);
        // fetchedCount is the rows fetched for the first screen, not the category's full row
        // count.
        std::printf("  last category: %d rows shown first, totals %s / %s\n", v->dataset()->fetchedCount(),
                    qPrintable(v->panelText(2)), qPrintable(v->panelText(4)));
    }

    // ---- the purchase list on today's rows
    {
        std::vector<double> open;
        for (int i = 0; i < Runs; ++i) {
            QElapsedTimer t;
            t.start();
            PurchaseListWindow::openWindow();
            settle(purchaseListWindow);
            open.push_back(ms(t));
            // As above, the last list window stays open: the entry dialog uses it as its parent
            // and the first posting pass runs with it open.
            if (i + 1 < Runs)
                closeWindow(purchaseListWindow);
        }
        Bench::reportRuns("purchase list opens on today's rows", open, "(target < 100 ms)");
        // EXPLAIN QUERY PLAN for the list's totals and rows queries on today's date; the last
        // column of each plan row is SQLite's detail text, showing whether an index on rq is used.
        for (const QString &q : {u"SELECT sum(sl),sum(je) FROM cgfx where rq='%1'"_s, u"SELECT * FROM cgfx where rq='%1' order by id"_s})
            for (const QVariantList &r : dm.connection.rows(u"EXPLAIN QUERY PLAN "_s + q.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s))))
                std::printf("  plan: %s\n", qPrintable(r.last().toString()));
        // A count above the expected windows would show that closed windows were not actually
        // destroyed.
        std::printf("  top-level windows alive: %d\n", int(QApplication::topLevelWidgets().size()));
        std::printf("  today: %d rows, totals %s / %s\n", purchaseListWindow->dataset()->recordCount(),
                    qPrintable(purchaseListWindow->panelText(2)), qPrintable(purchaseListWindow->panelText(4)));
    }

    QStringList codes;
    // Goods whose id leaves remainder 1 when divided by 997 give a spread of barcodes across the
    // table, about 200 of them for 200,000 goods.
    for (const QVariantList &r : dm.connection.rows(u"SELECT txm FROM sp WHERE id % 997 = 1 ORDER BY id"_s))
        codes << r.value(0).toString();

    // ---- the code typed into the purchase entry, key by key
    {
        PurchaseDialog dlg(purchaseListWindow);
        // startAdd puts the dialog into adding a new purchase before it is shown.
        dlg.startAdd();
        dlg.show();
        settle(&dlg);
        std::vector<double> perKey;
        // 100 codes typed character by character; each insert is timed separately, so perKey holds
        // one figure per keystroke.
        for (int i = 0; i < 100; ++i) {
            dlg.codeEdit->setFocus();
            dlg.codeEdit->clear();
            for (QChar ch : codes[i % codes.size()]) {
                QElapsedTimer t;
                t.start();
                // insert adds at the cursor as typing would, so the work triggered by the text
                // change falls inside the timed span.
                dlg.codeEdit->insert(QString(ch));
                perKey.push_back(ms(t));
            }
        }
        Bench::reportRuns("code lookup per keystroke (purchase entry)", perKey, "(target < 5 ms)");
        std::printf("  last lookup: %s %s at %s\n", qPrintable(dlg.goodsNameEdit->text()), qPrintable(dlg.unitEdit->text()),
                    qPrintable(dlg.priceEdit->text()));

        // Saving through the dialog: the checks, the row, its posting, the list's totals.
        std::vector<double> viaDialog;
        // Party and handler are filled once before the loop; only the code and quantity change
        // between saves.
        dlg.partyEdit->setText(u"甲厂"_s);
        dlg.handlerEdit->setText(u"王五"_s);
        for (int i = 0; i < 30; ++i) {
            // Index (i * 31) modulo the code count spreads the saves over different goods;
            // quantities cycle 1 to 7 via 1 + i % 7.
            dlg.codeEdit->setText(codes[(i * 31) % codes.size()]);
            dlg.quantityEdit->setText(QString::number(1 + i % 7));
            QElapsedTimer t;
            t.start();
            dlg.saveButton->click();
            // Settling the list window puts the repaint of its totals inside the save's figure.
            settle(purchaseListWindow);
            viaDialog.push_back(ms(t));
        }
        Bench::reportRuns("purchase saved through the entry dialog (+ list totals)", viaDialog);
        dlg.close();
    }

    // ---- one purchase with its posting, against the raw engine
    struct Key {
        QString txm, ppgg, dw;
        Decimal jg;
    };
    std::vector<Key> keys;
    // Remainder 3 modulo 499 picks a different and denser spread of goods than the codes above.
    for (const QVariantList &r : dm.connection.rows(u"SELECT txm, ppgg, dw, jj FROM sp WHERE id % 499 = 3 ORDER BY id"_s))
        keys.push_back({r[0].toString(), r[1].toString(), r[2].toString(), Dataset::toDecimal(r[3])});
    const QDate today = QDate::currentDate();
    const int Saves = 40;
    // Two ways: with the purchase list open (its grid shows each new row), and with only the
    // list's dataset open (the posting itself, as the entry dialog's statements run).
    // A third way: no list open over cgfx or sp (the stock view closed too), the posting alone.
    std::vector<double> viaPosting, postingCpu, bare, bareCpu, alone, aloneCpu;
    // Pass 0 posts with the list window open; pass 1 closes it and reopens only the purchases
    // dataset on today's rows; pass 2 also closes the stock view and that dataset. Each pass
    // closes more than the previous one, so the passes must run in this order.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 2) {
            closeWindow(stockViewWindow);
            dm.purchases->close();
        }
        if (pass == 1) {
            closeWindow(purchaseListWindow);
            dm.purchases->reopen(Query({u"SELECT * FROM cgfx"_s, u"where rq=?"_s, u"order by id"_s},
                                       {today.toString(u"yyyy-MM-dd"_s)}));
        }
        for (int i = 0; i < Saves; ++i) {
            // The offset per pass keeps the passes on different goods, e.g. i = 2 gives key 14, 15
            // and 16 in passes 0, 1 and 2; the raw loop below uses offset 3.
            const Key &k = keys[size_t(i * 7 + pass) % keys.size()];
            StockPostings::Line l;
            l.rq = today;
            l.party = u"甲厂"_s;
            l.jsr = u"王五"_s;
            l.key = {k.txm, k.ppgg, k.dw};
            l.jg = k.jg;
            l.sl = Decimal(3);
            // Price times quantity 3, rounded to two places, the same amount the raw loop
            // computes.
            l.je = (l.jg * l.sl).round2();
            QElapsedTimer t;
            t.start();
            const double cpu0 = Bench::threadCpuMs();
            StockPostings::add(dm, StockPostings::Kind::Purchase, l);
            (pass == 0 ? viaPosting : pass == 1 ? bare : alone).push_back(ms(t));
            (pass == 0 ? postingCpu : pass == 1 ? bareCpu : aloneCpu).push_back(Bench::threadCpuMs() - cpu0);
        }
    }

    // Where the posting's time goes: the goods posting alone (the document row and the
    // open list's refresh are the rest).
    {
        std::vector<double> post;
        for (int i = 0; i < Saves; ++i) {
            // Index i * 11 + 5 uses yet another sequence of goods.
            const Key &k = keys[size_t(i * 11 + 5) % keys.size()];
            StockPostings::Line l;
            l.key = {k.txm, k.ppgg, k.dw};
            l.jg = k.jg;
            l.sl = Decimal(3);
            l.je = (l.jg * l.sl).round2();
            QElapsedTimer t;
            t.start();
            {
                // Only the goods posting runs here, with no purchase row written, committed once
                // per save when the transaction is committed at the end of the scope.
                Transaction tx(dm.connection);
                // movementOf turns the line into the purchase movement that postByKey applies to
                // the goods row found by the key.
                StockRules::postByKey(dm, l.key, StockPostings::movementOf(StockPostings::Kind::Purchase, l), {});
                tx.commit();
            }
            post.push_back(ms(t));
        }
        Bench::reportRuns("  part: goods posting alone (find, update, one transaction)", post);
    }
    Connection &c = dm.connection;
    // The three statements are prepared once outside the loop and reused; step and the explicit
    // resets make them ready for the next save.
    sqlite3_stmt *ins = Bench::prepare(c, u"INSERT INTO cgfx (shbj,rq,ghs,jsr,txm,ppgg,dw,jg,sl,je,bz) VALUES (?,?,?,?,?,?,?,?,?,?,?)"_s);
    // LIMIT 1 with ORDER BY id takes the lowest-id goods row when several share the key, the same
    // row every time.
    sqlite3_stmt *find = Bench::prepare(c, u"SELECT rowid, kcsl, kcjg, kcje FROM sp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id LIMIT 1"_s);
    sqlite3_stmt *upd = Bench::prepare(c, u"UPDATE sp SET kcsl=?, kcjg=?, kcje=? WHERE rowid=?"_s);
    std::vector<double> raw, rawCpu;
    for (int i = 0; i < Saves; ++i) {
        const Key &k = keys[size_t(i * 7 + 3) % keys.size()];
        const Decimal sl(3);
        const Decimal je = (k.jg * sl).round2();
        // Eleven values in the INSERT's column order, bound to parameters 1 to 11 by the loop
        // below.
        const QVariantList row{u"已审核"_s, today.toString(u"yyyy-MM-dd"_s), u"甲厂"_s, u"王五"_s, k.txm, k.ppgg, k.dw,
                               QVariant::fromValue(k.jg), QVariant::fromValue(sl), QVariant::fromValue(je), QString()};
        QElapsedTimer t;
        t.start();
        const double cpu0 = Bench::threadCpuMs();
        // BEGIN IMMEDIATE takes the write lock at the start, and COMMIT ends it, so each raw save
        // is one transaction like the postings it is compared with.
        c.exec(u"BEGIN IMMEDIATE"_s);
        for (int f = 0; f < row.size(); ++f)
            Bench::bindValue(ins, f + 1, row[f]);
        step(c, ins);
        Bench::bindValue(find, 1, k.txm);
        Bench::bindValue(find, 2, k.ppgg);
        Bench::bindValue(find, 3, k.dw);
        // When no goods row matches, the purchase row is still inserted and only the lookup is
        // reset.
        if (sqlite3_step(find) == SQLITE_ROW) {
            const qint64 rid = sqlite3_column_int64(find, 0);
            const StockRules::Stock before{Dataset::toDecimal(Bench::columnValue(find, 1)),
                                           Dataset::toDecimal(Bench::columnValue(find, 2)),
                                           Dataset::toDecimal(Bench::columnValue(find, 3))};
            // The lookup is reset before the update so the read statement is no longer active
            // while sp is written.
            sqlite3_reset(find);
            // averageCost derives the new quantity, cost price and amount from the stock before
            // and this purchase's quantity, amount and price.
            const StockRules::Stock after = StockRules::averageCost(before, sl, je, k.jg);
            Bench::bindValue(upd, 1, QVariant::fromValue(after.kcsl));
            Bench::bindValue(upd, 2, QVariant::fromValue(after.kcjg));
            Bench::bindValue(upd, 3, QVariant::fromValue(after.kcje));
            // The rowid from the lookup confines the update to exactly the row that was read.
            sqlite3_bind_int64(upd, 4, rid);
            step(c, upd);
        } else {
            sqlite3_reset(find);
        }
        c.exec(u"COMMIT"_s);
        raw.push_back(ms(t));
        rawCpu.push_back(Bench::threadCpuMs() - cpu0);
    }
    for (sqlite3_stmt *st : {ins, find, upd})
        sqlite3_finalize(st);
    Bench::reportRuns("raw: purchase row + goods posting, one transaction", raw);
    Bench::reportRuns("purchase posting, list window open (its grid follows when seen)", viaPosting, "(target < 20 ms)");
    Bench::reportRuns("purchase posting, list dataset only (row, goods, the list refreshed)", bare, "(target < 20 ms)");
    // Median over median and worst over worst, e.g. a 6 ms posting median against a 3 ms raw
    // median gives 2.00, the limit the dataset-only and no-list lines quote.
    std::printf("  ratio to raw, list open: median %.2f, worst %.2f; CPU median %.2f\n",
                Bench::median(viaPosting) / Bench::median(raw), Bench::worst(viaPosting) / Bench::worst(raw),
                Bench::median(postingCpu) / Bench::median(rawCpu));
    std::printf("  ratio to raw, dataset only: median %.2f, worst %.2f; CPU median %.2f (target <= 2.0)\n",
                Bench::median(bare) / Bench::median(raw), Bench::worst(bare) / Bench::worst(raw),
                Bench::median(bareCpu) / Bench::median(rawCpu));
    Bench::reportRuns("purchase posting, no list open over cgfx or sp", alone, "(target < 20 ms)");
    std::printf("  ratio to raw, no list open: median %.2f, worst %.2f; CPU median %.2f (target <= 2.0)\n",
                Bench::median(alone) / Bench::median(raw), Bench::worst(alone) / Bench::worst(raw),
                Bench::median(aloneCpu) / Bench::median(rawCpu));
    // Pass 2 closed both windows; they are reopened because the zeroing below needs the stock view
    // and runs with the list open.
    PurchaseListWindow::openWindow();
    StockViewWindow::openWindow();

    // ---- zeroing every displayed goods row
    {
        StockViewWindow *v = stockViewWindow;
        std::vector<double> zero, zeroCpu;
        // Three runs, each first clicking the all-categories root so every goods row is the
        // displayed set before zeroing.
        for (int i = 0; i < 3; ++i) {
            emit v->categoryTree->nodeClicked(v->categoryTree->topLevelItem(0));
            settle(v);
            QElapsedTimer t;
            t.start();
            const double cpu0 = Bench::threadCpuMs();
            v->zeroButton->click();
            settle(v);
            zero.push_back(ms(t));
            zeroCpu.push_back(Bench::threadCpuMs() - cpu0);
        }
        Bench::reportRuns("zeroing all displayed goods rows (one transaction)", zero, "(target < 3 s)");
        Bench::reportRuns("  CPU time of the zeroing", zeroCpu);
        // Counts goods still holding a nonzero quantity or amount after the zeroing, next to panel
        // 2 of the view.
        std::printf("  after: %s goods with stock left, panel 2 %s\n",
                    qPrintable(dm.connection.scalar(u"SELECT count(*) FROM sp WHERE kcsl<>0 OR kcje<>0"_s).toString()),
                    qPrintable(v->panelText(2)));
    }

    std::printf("process memory: %.1f MB resident, peak %.1f MB\n", Bench::rssMb(), Bench::peakRssMb());
    // The windows and the message hook are cleared while the application object still exists.
    closeWindow(stockViewWindow);
    closeWindow(purchaseListWindow);
    Msg::setHook({});
    return 0;
}
