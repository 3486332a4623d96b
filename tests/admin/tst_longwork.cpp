/*
 * Checks LongWork, the runner for slow operations: it sets the wait cursor, shows a progress
 * dialog once the delay passes, and calls an optional tick hook as the work advances. Canceller
 * installs that static hook to cancel at a chosen tick and to record whether the busy cursor was
 * seen. Each test then cancels a real operation (statistics, parallel reads, zeroing stock,
 * import, backup and restore) and checks that the data is unchanged, that the window stays usable
 * and that a later uncancelled run completes. cleanup restores the hook and the dialog delay after
 * every test, since both are process-wide.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "Workbooks.h"
#include "admin/BackupDialog.h"
#include "admin/ImportDialog.h"
#include "admin/RestoreDialog.h"
#include "admin/logic/Maintenance.h"
#include "admin/logic/DataImport.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/ParallelRead.h"
#include "data/DataModule.h"
#include "masterdata/GoodsListWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include "stock/StockViewWindow.h"
#include "ui/DbGrid.h"
#include "ui/LongWork.h"
#include <QCursor>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Sales detail rows enough for a statement to run a while (and tick).
void manySales(TestDb &db, int n)
{
    // A recursive CTE makes n rows in one statement. The codes repeat every 997 rows and the hybm
    // values every 50, so grouping has real work to do.
    db.exec(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbje,maoli,hybm,jsr) "
            u"WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
            u"SELECT 'XS'||i, '2026-01-'||(10+i%20), 'C'||(i%997), '货'||(i%997), '件', 1, 2, 2, 1, 1, 'M'||(i%50), '王五' "
            u"FROM k"_s.arg(n));
}

// Cancels the run at the first tick that satisfies `when`; records the cursor seen meanwhile.
struct Canceller {
    int ticks = 0;
    bool busyCursor = false;
    // The default condition cancels at the very first tick.
    explicit Canceller(std::function<bool(LongWork &)> when = [](LongWork &) { return true; })
    {
        // The hook is static and captures this, so a Canceller must stay in place while it is
        // installed, and only one can be active at a time. The tests scope each one in its own
        // block.
        LongWork::setTickHook([this, when](LongWork &w) {
            ++ticks;
            const QCursor *c = QGuiApplication::overrideCursor();
            // Once the wait cursor has been seen at any tick, busyCursor stays true.
            busyCursor = busyCursor || (c && c->shape() == Qt::WaitCursor);
            if (when(w))
                w.cancel();
        });
    }
    // Clears the hook, so work that runs later in the same test is not cancelled.
    ~Canceller() { LongWork::setTickHook({}); }
};

template <class T>
struct Shown {
    QPointer<T> w;
    explicit Shown(T *window) : w(window) { w->show(); }
    ~Shown()
    {
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    T *operator->() const { return w.data(); }
};
} // namespace

// Long work shows the busy cursor and, when it lasts, a progress dialog; cancelled, it
// leaves the data exactly as it was.
class LongWorkTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test slot, so a failed test cannot leave its hook or its zero delay for the
    // next one.
    void cleanup()
    {
        LongWork::setTickHook({});
        LongWork::setDialogDelay(400);
    }

    // The dialog: a bar, 取消 only where the work may stop; Esc and the close box cancel
    // such work and nothing else; the cursor is back when the work is done.
    void dialogAndCursor_data()
    {
        QTest::addColumn<bool>("cancellable");
        QTest::newRow("cancellable") << true;
        QTest::newRow("busy only") << false;
    }
    void dialogAndCursor()
    {
        QFETCH(bool, cancellable);
        // A delay of 0 makes the dialog appear at the first step, so it can be inspected
        // throughout the loop.
        LongWork::setDialogDelay(0);
        QWidget owner;
        owner.show();
        bool sawDialog = false, sawButton = false;
        int steps = 0;
        const bool done = LongWork::run(&owner, u"正在试……"_s, cancellable ? LongWork::Cancellable : LongWork::Busy,
                                        [&](LongWork &w) {
                                            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
                                            for (int i = 0; i < 100; ++i) {
                                                w.step(i, 100);
                                                ++steps;
                                                QProgressDialog *d = w.dialog();
                                                if (!d)
                                                    continue;
                                                // These are reassigned at each step, so the checks
                                                // after the run see the state from the last step
                                                // that reached this point.
                                                sawDialog = d->isVisible() && d->labelText() == u"正在试……"_s;
                                                QPushButton *b = d->findChild<QPushButton *>();
                                                sawButton = b && b->isVisible();
                                                if (i == 5) {   // a box asked in between
                                                    // While the Pause object exists, the dialog is
                                                    // hidden and the normal cursor is back. Both return
                                                    // once it goes out of scope at the end of this
                                                    // block.
                                                    LongWork::Pause pause;
                                                    QVERIFY(!d->isVisible());
                                                    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
                                                }
                                                if (i == 6) {
                                                    QVERIFY(d->isVisible());
                                                    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
                                                }
                                                // Only cancellable work has a button. After the
                                                // click, the step call at i = 11 does not return, so
                                                // the counter stops at 11.
                                                if (i == 10 && b)
                                                    QTest::mouseClick(b, Qt::LeftButton);
                                                if (i == 20) {   // no stopping work that may not stop
                                                    // Escape and closing the window are tried only when
                                                    // the loop has reached i = 20, which only busy-only
                                                    // work does. Such work must run all 100 steps and
                                                    // report done.
                                                    QTest::keyClick(d, Qt::Key_Escape);
                                                    d->close();
                                                }
                                            }
                                        });
        QVERIFY(sawDialog);
        QCOMPARE(sawButton, cancellable);
        QCOMPARE(done, !cancellable);
        QCOMPARE(steps, cancellable ? 11 : 100);   // 取消 stopped it at the next step
        // Once the work ends, the override cursor is removed and no LongWork remains current.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!LongWork::current());
    }

    // A statistics run cancelled in the middle of its statement: nothing shown, the dialog
    // stays for other conditions; run again, it counts everything.
    void statisticsCancelled()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        manySales(db, 40000);
        Shown<SalesStatisticsWindow> w(new SalesStatisticsWindow);
        {
            Canceller cancel;
            // compute returns false when cancelled. The ticks show that the hook ran while the
            // statement was executing.
            QVERIFY(!w->compute(LineFilter{}, Grouping::Party));
            QVERIFY(cancel.ticks > 0);
            QVERIFY(cancel.busyCursor);
        }
        // A cancelled run opens no result and leaves panel 3 empty.
        QVERIFY(!db.dm()->salesStatistics->isOpen());
        QCOMPARE(w->panelText(3), QString());
        QVERIFY(!QGuiApplication::overrideCursor());

        bool stayed = false;
        modal.drivers.push_back([&](QDialog *d) {
            auto *q = qobject_cast<StatisticsDialog *>(d);
            QVERIFY(q);
            {
                Canceller cancel;
                // The first query is cancelled inside the dialog. The dialog must stay open and
                // not accepted, and the second, uncancelled query then completes.
                q->queryButton->click();
            }
            stayed = q->isVisible() && q->result() == 0;
            q->queryButton->click();
        });
        w->statisticsButton->click();
        QVERIFY(stayed);
        // The cancelled query produces no message of its own.
        QCOMPARE(msgs.texts(), QStringList{u"统计完毕！"_s});   // only from the run that finished
        // 80000 is twice the 40000 rows, the figure a full run produces.
        QCOMPARE(w->panelText(3), u"80000"_s);
    }

    // Parts read at once on threads of their own come back in order; 取消 stops them all.
    void partsReadAtOnce()
    {
        TestDb db;
        const QString count = u"WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                              u"SELECT '%2', count(*) FROM k"_s;
        const QList<QVariantList> rows =
            ParallelRead::rows(db.dm()->connection, {count.arg(1000).arg(u"a"_s), count.arg(20).arg(u"b"_s)});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QVariantList{u"a"_s, qlonglong(1000)}));
        QCOMPARE(rows[1], (QVariantList{u"b"_s, qlonglong(20)}));
        // An error in any one part is raised from the whole call as a DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, ParallelRead::rows(db.dm()->connection, {count.arg(5).arg(u"a"_s), u"SELECT nope"_s}));

        // Far too long to wait for (hundreds of millions of steps each): stopped, not finished.
        Canceller cancel;
        QElapsedTimer t;
        t.start();
        // A null owner runs the work without a parent window. The Canceller stops it at the first
        // tick, and the elapsed-time check shows that cancelling reaches statements running on
        // other threads.
        const bool done = LongWork::run(nullptr, u"正在试……"_s, LongWork::Cancellable, [&](LongWork &) {
            ParallelRead::rows(db.dm()->connection, {count.arg(200000000).arg(u"a"_s), count.arg(200000000).arg(u"b"_s)});
        });
        QVERIFY(!done);
        QVERIFY(cancel.ticks > 0);
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    // Zeroing cancelled after a batch was written: every stock is as it was.
    void zeroingCancelled()
    {
        TestDb db;
        MsgSpy msgs;
        Session::current().start(*db.dm(), Session::administratorName());
        // 600 goods with kcsl 5 and kcje 10 give sums of 3000 and 6000, which the check below
        // expects to be unchanged.
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,kcsl,kcje) WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k "
                u"WHERE i<600) SELECT 'Z'||i, '货'||i, '件', 5, 10 FROM k"_s);
        StockViewWindow::openWindow();
        QPointer<StockViewWindow> w = stockViewWindow;
        QVERIFY(w);
        w->dataset()->reopen(u"SELECT * FROM sp ORDER BY id"_s);
        {
            // Cancels once 250 items are done, after at least one batch has been written, so the
            // test shows that written batches are undone too.
            Canceller cancel([](LongWork &lw) { return lw.done() >= 250; });   // after the first batch
            w->zeroButton->click();
        }
        QCOMPARE(msgs.last(), u"归零已取消，库存没有改动。"_s);
        // Concatenation prints the REAL sums as "3000.0" and "6000.0".
        QCOMPARE(db.scalar(u"SELECT sum(kcsl)||'/'||sum(kcje) FROM sp"_s).toString(), u"3000.0/6000.0"_s);
        // The window's dataset still holds all 600 goods after the cancel.
        QCOMPARE(w->dataset()->recordCount(), 600);
        w->zeroButton->click();   // not cancelled: all of them
        QCOMPARE(db.scalar(u"SELECT sum(kcsl)+sum(kcje) FROM sp"_s).toDouble(), 0.0);
        w->close();
    }

    // An import cancelled while it writes adds nothing.
    void importCancelled()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        // Builds the sheet from DataImport::columns. Number columns get 1.5, and every other
        // column gets its own name plus the row number, so all 3000 rows are distinct.
        const QList<DataImport::Column> columns = DataImport::columns(u"sp"_s);
        QList<QVariantList> rows{{}};
        for (const DataImport::Column &c : columns)
            rows[0] << c.title;
        for (int i = 0; i < 3000; ++i) {
            QVariantList row;
            for (const DataImport::Column &c : columns)
                row << (c.kind == DataImport::Column::Number ? QVariant(1.5) : QVariant(u"%1%2"_s.arg(c.column).arg(i)));
            rows << row;
        }
        const QString file = db.dir() + u"/goods.xls"_s;
        Workbooks::writeXls(file, rows);
        const int before = db.scalar(u"SELECT count(*) FROM sp"_s).toInt();
        Shown<GoodsListWindow> list(new GoodsListWindow);
        modal.drivers.push_back([&](QDialog *d) {
            auto *dlg = qobject_cast<ImportDialog *>(d);
            QVERIFY(dlg);
            dlg->sourceEdit->setText(file);
            {
                // Cancels at the first tick of the import, while it is writing.
                Canceller cancel([](LongWork &) { return true; });
                dlg->importButton->click();
                QVERIFY(cancel.ticks > 0);
            }
            QCOMPARE(msgs.last(), u"导入已取消，没有导入任何数据。"_s);
            // After the cancel the dialog stays open, so the same file can be imported again right
            // away.
            QVERIFY(dlg->isVisible());
            QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toInt(), before);
            dlg->importButton->click();
            QCOMPARE(msgs.last(), u"批量导入成功!"_s);
        });
        list->importButton->click();
        QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toInt(), before + 3000);
    }

    // A backup cancelled writes no file; a restore cancelled changes nothing.
    void backupAndRestoreCancelled()
    {
        TestDb db;
        MsgSpy msgs;
        // The backup file's path is read before any backup, so the check below can show that the
        // cancelled backup created nothing there.
        const QString target = Maintenance::defaultBackupFile();
        {
            BackupDialog w;
            w.show();
            Canceller cancel;
            w.actionButton->click();
            // A cancelled backup leaves the dialog open and not accepted.
            QVERIFY(w.isVisible() && w.result() == 0);
        }
        QCOMPARE(msgs.last(), u"备份已取消，没有写入备份文件。"_s);
        QVERIFY(!QFileInfo::exists(target));
        // The connection and the shopInfo dataset are still open after the cancel.
        QVERIFY(db.dm()->connection.isOpen() && db.dm()->shopInfo->isOpen());
        {
            BackupDialog w;
            w.show();
            w.actionButton->click();
        }
        QCOMPARE(msgs.last(), u"数据库备份成功！"_s);
        // This row is added after the backup. A completed restore would therefore drop it, so
        // finding it afterwards shows the cancelled restore changed nothing.
        db.exec(u"INSERT INTO lb (lb) VALUES ('备份之后')"_s);
        {
            RestoreDialog w;
            w.show();
            w.fileEdit->setText(target);
            Canceller cancel;
            w.actionButton->click();
            QVERIFY(w.isVisible());
        }
        QCOMPARE(msgs.last(), u"恢复已取消，数据库没有改动。"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb WHERE lb='备份之后'"_s).toInt(), 1);
        QVERIFY(db.dm()->connection.isOpen());
        // The database still accepts writes after the cancelled restore.
        db.exec(u"INSERT INTO lb (lb) VALUES ('还能写')"_s);
    }
};

ODV_TEST(LongWorkTest)
#include "tst_longwork.moc"
