/*
 * Drives the finance list windows end to end. Each slot seeds a TestDb, opens a window through its
 * class's static openWindow, and scripts the modal dialogs it raises by pushing lambdas onto
 * ModalDriver; each dialog that opens, including one opened from inside another, goes to the next
 * queued lambda. MsgSpy records message boxes and supplies queued answers. Results are checked
 * three ways: the window's dataset and panel texts, direct SQL on the tables, and the text lines
 * of a PDF printed through the list layout's preview hook. The window pointers are shared
 * QPointers, so cleanup closes whichever are still open after every slot.
 */
#include "FinanceFixture.h"
#include "TestMain.h"
#include "../print/PrintTestSupport.h"
#include "app/MainWindow.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "finance/DebtEntry.h"
#include "finance/RepaymentEntry.h"
#include "finance/RepaymentQueryDialog.h"
#include "finance/IncomeExpenseQueryDialog.h"
#include "finance/DebtQueryDialog.h"
#include "finance/ShopRepaymentsWindow.h"
#include "finance/CustomerRepaymentsWindow.h"
#include "finance/IncomeExpenseWindow.h"
#include "finance/PayablesWindow.h"
#include "finance/ReceivablesWindow.h"
#include "print/ListLayout.h"
#include "print/Report.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Counts a row as red only when column 0's ForegroundRole colour is exactly Qt::red; any other
// colour, or none at all, gives false.
bool redRow(DbGrid *g, int row)
{
    return g->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
}
// Compares the BackgroundRole of column 0 against the exact RGB 225,255,225; the repayment tests
// use it for the un-audited row.
bool greenRow(DbGrid *g, int row)
{
    return g->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(225, 255, 225);
}

// The printed page of a list's "打印", read back from a PDF.
template <class L>
QStringList printed(TestDb &db, QPointer<L> &made, QToolButton *print)
{
    // The layouts are created first so that made points at the layout by the time it is
    // dereferenced.
    createListLayouts();
    ListLayout *layout = made.data();
    QStringList lines;
    const QString pdf = db.dir() + u"/list.pdf"_s;
    // The hook takes the place of the preview: the report goes to a PDF in the test database's
    // directory, and the first page's lines are captured by reference. A failing QVERIFY returns
    // from the hook only, leaving lines empty, so the caller's comparisons fail as well.
    layout->report->setPreviewHook([&](Report &r) {
        QVERIFY(r.printToPdf(pdf));
        lines = PrintTest::lines(PrintTest::pdfPages(pdf).value(0));
    });
    print->click();
    // Cleared before returning, because the old hook captures the local lines and pdf by reference
    // and would write to them after they are gone.
    layout->report->setPreviewHook({});
    return lines;
}

// Returns whatever openWindow left in the shared pointer; this is null if no window was set.
template <class W>
W *openList(QPointer<W> &ref)
{
    W::openWindow();
    return ref.data();
}
} // namespace

class FinanceListsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each slot. menuItems expects every window pointer to start out null.
    void cleanup()
    {
        for (QWidget *w : std::initializer_list<QWidget *>{receivablesWindow, payablesWindow, customerRepaymentsWindow, shopRepaymentsWindow, incomeExpenseWindow})
            if (w)
                w->close();
    }

    // All receivables with their total, red below zero; "新增" shows the day's receivables
    // and numbers on from them; the query matches card or name as typed; the print.
    void receivablesList()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        ModalDriver modal;
        // The quote in the card and in the name lets the query below show that it matches quoted
        // text. The total is 61.1 + (-10.05) = 51.05.
        db.exec(u"INSERT INTO ysfx (kdrq,dh,rq,hybm,hymc,qk,jsr,bz) VALUES "
                u"('2025-01-02','XS202501020001','2025-01-02','8001','张三',61.1,'王五','销售欠款'),"
                u"('2025-01-03','YS202501030001','2025-01-03','80''02','O''Neil',-10.05,'王五','')"_s);
        ReceivablesWindow *l = openList(receivablesWindow);
        QCOMPARE(l->windowTitle(), u"顾客欠款（销售应收）"_s);
        // Both rows are listed even though they are dated 2025, because the list shows all data by
        // default.
        QCOMPARE(l->dataset()->recordCount(), 2);
        QCOMPARE(l->panelText(2), u"51.05"_s);
        QCOMPARE(l->panelText(4), u"默认显示全部数据"_s);
        QVERIFY(!redRow(l->grid, 0));
        QVERIFY(redRow(l->grid, 1));
        // The receivables list has no un-audit button.
        QVERIFY(!l->unauditButton);

        const QStringList page = printed(db, debtsLayout, l->printButton);
        QCOMPARE(page.value(0), u"示例家纺店销售应收明细表"_s);
        QCOMPARE(page.value(1), u"日期 单号 顾客 经办人 应收款"_s);
        QCOMPARE(page.value(2), u"2025-01-02 XS202501020001 张三 王五 61.1"_s);
        QCOMPARE(page.value(4), u"总计 51.05"_s);

        // Typing "O'N" and pressing Return in the party field runs the query, which leaves only
        // the -10.05 row.
        modal.drivers.push_back([](QDialog *d) {
            auto *q = static_cast<DebtQueryDialog *>(d);
            QCOMPARE(q->objectName(), u"TFcxyffx1"_s);
            QCOMPARE(q->party(), DebtParty::Member);
            q->partyEdit->setText(u"O'N"_s);
            QTest::keyClick(q->partyEdit, Qt::Key_Return);
        });
        l->queryButton->click();
        QCOMPARE(l->dataset()->recordCount(), 1);
        QCOMPARE(l->panelText(2), u"-10.05"_s);

        // "新增": the list turns to the day's receivables, the number follows them.
        const QString pre = u"YS"_s + FinanceFx::day8();
        // A row numbered 0999 today means the new entry must number on to 1000, which carries into
        // the fourth digit.
        db.exec(u"INSERT INTO ysfx (kdrq,dh,rq,hybm,hymc,qk,jsr) VALUES ('%1','%2','%1','8001','张三',5,'王五')"_s
                    .arg(FinanceFx::today(), pre + u"0999"_s));
        // Once the entry dialog is open, the list already shows only today's single row of 5.
        // Saving 7.5 raises the panel to 12.5 while the dialog is still open.
        modal.drivers.push_back([&](QDialog *d) {
            auto *e = static_cast<DebtEntry *>(d);
            QCOMPARE(e->windowTitle(), u"新增顾客欠款"_s);
            QCOMPARE(e->dh->text(), pre + u"1000"_s);
            QCOMPARE(l->dataset()->recordCount(), 1);
            QCOMPARE(l->panelText(2), u"5"_s);
            e->partyEdit->setText(u"8001"_s);
            e->amount->setText(u"7.5"_s);
            e->handlerEdit->setText(u"王五"_s);
            e->saveButton->click();
            QCOMPARE(l->panelText(2), u"12.5"_s);
            e->closeButton->click();
        });
        l->addButton->click();
        // After the dialog closes, the list holds the 0999 row and the new 1000 row.
        QCOMPARE(l->dataset()->recordCount(), 2);
        QCOMPARE(FinanceFx::text(db, u"SELECT qk FROM ysfx WHERE dh='%1'"_s.arg(pre + u"1000"_s)), u"7.5"_s);

        // "修改" through a double click: the stored name is shown; the number stays.
        db.exec(u"UPDATE kh SET mc='张三丰' WHERE bm='8001'"_s);
        // The first row is the 0999 debt, as the stored result below shows.
        l->dataset()->first();
        modal.drivers.push_back([](QDialog *d) {
            auto *e = static_cast<DebtEntry *>(d);
            QCOMPARE(e->windowTitle(), u"修改应收款"_s);
            QCOMPARE(e->memberNameEdit->text(), u"张三"_s);
            QCOMPARE(e->focusWidget(), e->amount);
            e->amount->setText(u"6"_s);
            e->saveButton->click();
        });
        emit l->grid->rowDoubleClicked();
        // Only 0999 changes, to 6, and its number stays. The panel total is 6 + 7.5 = 13.5.
        QCOMPARE(FinanceFx::text(db, u"SELECT group_concat(dh||':'||qk||':'||hymc, ',') FROM ysfx WHERE kdrq='%1'"_s
                                     .arg(FinanceFx::today())),
                 u"%1:6.0:张三,%2:7.5:张三"_s.arg(pre + u"0999"_s, pre + u"1000"_s));
        QCOMPARE(l->panelText(2), u"13.5"_s);
        // The whole scenario ran without a single message box.
        QVERIFY(msgs.shown.empty());
    }

    // Today's repayments only; un-audit adds back (green row), modify is refused until
    // then and re-posts after; delete leaves the debt alone; the query by audit state.
    void repaymentsList()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        ModalDriver modal;
        const QString t = FinanceFx::today();
        // One debt of 40. The repayments below carry the same number, so they post onto this debt.
        db.exec(u"INSERT INTO ysfx (kdrq,dh,rq,hybm,hymc,qk,jsr) VALUES ('2025-01-02','YS202501020001','2025-01-02','8001','张三',40,'王五')"_s);
        // The 2025-01-05 repayment is not today's, so it is hidden: the list shows 20 and -3, a
        // total of 17. The refund points at a number that has no debt row.
        db.exec(u"INSERT INTO skfx (shbj,rq,dh,hybm,hymc,je,jsr,bz) VALUES "
                u"('已审核','2025-01-05','YS202501020001','8001','张三',10,'王五',''),"
                u"('已审核','%1','YS202501020001','8001','张三',20,'王五','今天'),"
                u"('已审核','%1','YS202501020009','8001','张三',-3,'李四','退款')"_s.arg(t));
        CustomerRepaymentsWindow *l = openList(customerRepaymentsWindow);
        QCOMPARE(l->windowTitle(), u"顾客还款（销售收款）"_s);
        QCOMPARE(l->dataset()->recordCount(), 2);
        QCOMPARE(l->panelText(2), u"17"_s);
        QVERIFY(redRow(l->grid, 1));

        // The 20 repayment is audited, so modifying it is refused with a message.
        l->dataset()->first();
        l->modifyButton->click();
        QCOMPARE(msgs.last(), u"审核数据不可修改，请先反审！"_s);
        // The first un-audit is cancelled and the debt stays at 40. The second click, with no
        // Cancel queued, adds the 20 back: 40 + 20 = 60.
        msgs.answers.push_back(QMessageBox::Cancel);
        l->unauditButton->click();
        QCOMPARE(msgs.last(), u"确定要反审么？"_s);
        QCOMPARE(FinanceFx::text(db, u"SELECT qk FROM ysfx"_s), u"40"_s);
        l->unauditButton->click();
        QCOMPARE(FinanceFx::text(db, u"SELECT qk FROM ysfx"_s), u"60"_s);
        QVERIFY(greenRow(l->grid, 0));
        // The menu item on a row that is already un-audited only reports that fact.
        l->unauditItem->trigger();
        QCOMPARE(msgs.last(), u"数据已经反审！"_s);

        // Modifying is now allowed. The dialog shows the debt's 60 as owed, and paying 60 saves
        // the repayment audited and settles the debt, so ysfx is emptied. The panel total becomes
        // 60 + (-3) = 57.
        modal.drivers.push_back([](QDialog *d) {
            auto *e = static_cast<RepaymentEntry *>(d);
            QCOMPARE(e->windowTitle(), u"修改收款"_s);
            QCOMPARE(e->owedEdit->text(), u"60"_s);
            QCOMPARE(e->remarkEdit->text(), u"今天"_s);
            e->paymentEdit->setText(u"60"_s);
            e->saveButton->click();
        });
        l->modifyButton->click();
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM ysfx"_s), u"0"_s);
        QCOMPARE(l->panelText(2), u"57"_s);
        QVERIFY(!greenRow(l->grid, 0));

        // Deleting a repayment never touches its debt.
        l->unauditButton->click();   // the debt comes back from the repayment
        // The remade debt takes today's date and the repayment's 60 and remark.
        QCOMPARE(FinanceFx::text(db, u"SELECT rq||qk||bz FROM ysfx"_s), t + u"60.0今天"_s);
        // A confirmed delete removes the repayment from the list and leaves qk at 60. Only the -3
        // row remains.
        l->deleteButton->click();
        QCOMPARE(msgs.last(), u"确定要删除么？"_s);
        QCOMPARE(FinanceFx::text(db, u"SELECT qk FROM ysfx"_s), u"60"_s);
        QCOMPARE(l->panelText(2), u"-3"_s);

        // The query ignores the day, so both remaining audited rows (the 2025-01-05 10 and the -3)
        // are shown, a total of 7.
        modal.drivers.push_back([](QDialog *d) {
            auto *q = static_cast<RepaymentQueryDialog *>(d);
            QCOMPARE(q->party(), DebtParty::Member);
            q->kindCombo->setCurrentText(u"已审核"_s);
            q->queryButton->click();
        });
        l->queryButton->click();
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM skfx"_s), u"2"_s);
        QCOMPARE(l->dataset()->recordCount(), 2);
        QCOMPARE(l->panelText(2), u"7"_s);
        // The party and employee texts together leave only the refund row.
        modal.drivers.push_back([](QDialog *d) {
            auto *q = static_cast<RepaymentQueryDialog *>(d);
            q->partyEdit->setText(u"张"_s);
            q->employeeEdit->setText(u"李"_s);   // narrows both halves of the card-or-name match
            q->queryButton->click();
        });
        l->queryButton->click();
        QCOMPARE(l->dataset()->recordCount(), 1);
        QCOMPARE(l->dataset()->text(u"bz"_s), u"退款"_s);

        // The repayments layout prints the customer-side title and headings.
        const QStringList page = printed(db, repaymentsLayout, l->printButton);
        QCOMPARE(page.value(0), u"示例家纺店销售收款明细表"_s);
        QCOMPARE(page.value(1), u"日期 单号 顾客 经办人 收款"_s);
    }

    // One payable through the shared windows: entered, paid in full through the picker
    // (the supplier searched as typed), gone, and back with the un-audit.
    void payableRoundTrip()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        ModalDriver modal;
        // The first number of the day on the payables side.
        const QString dh = u"YF"_s + FinanceFx::day8() + u"0001"_s;
        PayablesWindow *debts = openList(payablesWindow);
        QCOMPARE(debts->windowTitle(), u"本店欠款（采购应付）"_s);
        // Return in the empty party field opens the supplier picker, which is the next queued
        // dialog. Return in the remark field saves the entry, since the script never clicks save
        // and yet the row is stored.
        modal.drivers.push_back([&](QDialog *d) {
            auto *e = static_cast<DebtEntry *>(d);
            QCOMPARE(e->objectName(), u"TFtjyffx1"_s);
            QCOMPARE(e->dh->text(), dh);
            e->partyEdit->setFocus();
            QTest::keyClick(e->partyEdit, Qt::Key_Return);   // empty: the supplier picker
            QCOMPARE(e->partyEdit->text(), u"供货乙"_s);
            e->amount->setText(u"88.8"_s);
            e->handlerEdit->setText(u"王五"_s);
            e->remark->setText(u"O'Brien"_s);
            e->remark->setFocus();
            QTest::keyClick(e->remark, Qt::Key_Return);
            e->closeButton->click();
        });
        // This lambda runs while the entry dialog is still open, and picks the row whose mc
        // matches.
        modal.drivers.push_back([](QDialog *d) {
            QCOMPARE(d->objectName(), u"TFghs2"_s);
            FinanceFx::choose(u"mc"_s, u"供货乙"_s)(d);
        });
        debts->addButton->click();
        // The remark's quote is stored exactly as typed.
        QCOMPARE(FinanceFx::text(db, u"SELECT dh||ghs||qk||bz FROM yffx"_s), dh + u"供货乙88.8O'Brien"_s);
        QCOMPARE(debts->panelText(2), u"88.8"_s);
        // A second payable, on another supplier and day, for the queries to tell apart.
        db.exec(u"INSERT INTO yffx (kdrq,dh,rq,ghs,qk) VALUES ('2025-01-01','YF202501010001','2025-01-01','供货甲',10)"_s);
        // "乙" finds one row, an empty text finds both across days, and a lone quote finds none
        // without an error. After the last query the list is empty and totals 0.
        for (const auto &[typed, rows] : QList<QPair<QString, int>>{{u"乙"_s, 1}, {QString(), 2}, {u"'"_s, 0}}) {
            modal.drivers.push_back([typed](QDialog *d) {
                auto *q = static_cast<DebtQueryDialog *>(d);
                QCOMPARE(q->party(), DebtParty::Supplier);
                q->partyEdit->setText(typed);
                q->queryButton->click();
            });
            debts->queryButton->click();
            QCOMPARE(debts->dataset()->recordCount(), rows);
        }
        QCOMPARE(debts->panelText(2), u"0"_s);
        // Removed so that the debt picker later finds a single debt.
        db.exec(u"DELETE FROM yffx WHERE ghs='供货甲'"_s);

        ShopRepaymentsWindow *pays = openList(shopRepaymentsWindow);
        QCOMPARE(pays->windowTitle(), u"本店还款（采购付款）"_s);
        // pickDebtButton opens the debt picker (the next queued dialog). That picker fills the
        // payer and the amount owed from the debt it picks.
        modal.drivers.push_back([&](QDialog *d) {
            auto *e = static_cast<RepaymentEntry *>(d);
            QCOMPARE(e->windowTitle(), u"新增本店还款"_s);
            e->pickDebtButton->click();
            QCOMPARE(e->payerEdit->text(), u"供货乙"_s);
            QCOMPARE(e->owedEdit->text(), u"88.8"_s);
            e->paymentEdit->setText(u"88.8"_s);
            e->handlerEdit->setText(u"王五"_s);
            e->saveButton->click();
            e->closeButton->click();
        });
        // The picker's search shows in the payables window's dataset, so the counts are read
        // there. Edit1 and Edit2 filter together: "乙" with a quote finds nothing, and "乙" alone
        // finds the one debt. Return on the grid then picks it.
        modal.drivers.push_back([&](QDialog *d) {
            QCOMPARE(d->objectName(), u"TFxzyf1"_s);
            auto *e1 = d->findChild<QLineEdit *>(u"Edit1"_s);
            auto *e2 = d->findChild<QLineEdit *>(u"Edit2"_s);
            e1->setText(u"乙"_s);
            e2->setText(u"'"_s);
            e2->setFocus();
            QTest::keyClick(e2, Qt::Key_Return);
            QCOMPARE(debts->dataset()->recordCount(), 0);
            e2->clear();
            e2->setFocus();   // the search left the focus on the grid
            QTest::keyClick(e2, Qt::Key_Return);
            QCOMPARE(debts->dataset()->recordCount(), 1);
            QTest::keyClick(d->findChild<DbGrid *>(u"DBGrid1"_s), Qt::Key_Return);
        });
        pays->addButton->click();
        // If a message did appear, the last one is printed with the failure.
        QVERIFY2(msgs.shown.empty(), qPrintable(msgs.last()));
        // The full payment removed the debt.
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM yffx"_s), u"0"_s);
        QCOMPARE(pays->panelText(2), u"88.8"_s);
        // The un-audit, with no answer queued, remakes the debt with a null kdrq and marks the
        // payment 未审核.
        pays->unauditButton->click();
        QCOMPARE(FinanceFx::text(db, u"SELECT dh||ghs||qk||jsr||ifnull(kdrq,'-') FROM yffx"_s), dh + u"供货乙88.8王五-"_s);
        QCOMPARE(FinanceFx::text(db, u"SELECT shbj FROM fkfx"_s), u"未审核"_s);

        // The same repayments layout prints the supplier-side title and headings.
        const QStringList page = printed(db, repaymentsLayout, pays->printButton);
        QCOMPARE(page.value(0), u"示例家纺店采购付款明细表"_s);
        QCOMPARE(page.value(1), u"日期 单号 厂商 经办人 付款"_s);
    }

    // Today's income and expenses with three totals; expenses red; the query without the
    // dates covers every day; a delete totals the loaded rows.
    void incomeExpenseList()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        db.exec(u"INSERT INTO szfx (rq,lb,xm,se,ze,jsr) VALUES ('%1','收入','房租',100.46,0,'王五'),"
                u"('%1','支出','水电',0,30.2,'王五'),('2025-01-01','收入','房租',50,0,'李四')"_s.arg(FinanceFx::today()));
        IncomeExpenseWindow *l = openList(incomeExpenseWindow);
        QCOMPARE(l->windowTitle(), u"其他收支"_s);
        QCOMPARE(l->dataset()->recordCount(), 2);
        QCOMPARE((QStringList{l->panelText(2), l->panelText(3), l->panelText(4), l->panelText(6)}),
                 (QStringList{u"100.46"_s, u"30.2"_s, u"70.26"_s, u"默认显示当天数据"_s}));
        QVERIFY(!redRow(l->grid, 0));
        // The expense row is red.
        QVERIFY(redRow(l->grid, 1));

        const QStringList page = printed(db, incomeExpenseLayout, l->printButton);
        QCOMPARE(page.value(0), u"示例家纺店其他收支明细表"_s);
        // The total line carries income and expense but not the difference.
        QCOMPARE(page.value(4), u"总计 100.46 30.2"_s);

        // With no dates set, the query for income items containing "房" returns both rent rows
        // across days: 100.46 + 50 = 150.46.
        modal.drivers.push_back([](QDialog *d) {
            auto *q = static_cast<IncomeExpenseQueryDialog *>(d);
            q->kindCombo->setCurrentText(u"收入"_s);
            q->itemEdit->setText(u"房"_s);
            q->queryButton->click();
        });
        l->queryButton->click();
        QCOMPARE(l->dataset()->recordCount(), 2);
        QCOMPARE(l->panelText(4), u"150.46"_s);
        // The delete removes the current row (the 100.46 one), and the totals are recomputed from
        // the remaining loaded row: 50, 0 and 50.
        l->deleteButton->click();
        QCOMPARE((QStringList{l->panelText(2), l->panelText(3), l->panelText(4)}),
                 (QStringList{u"50"_s, u"0"_s, u"50"_s}));
    }

    // The finance menu items open their windows.
    void menuItems()
    {
        TestDb db;
        MsgSpy msgs;
        // The operators dataset is reopened on the admin user's row, with the name quoted through
        // Sql::q, before MainWindow is built.
        db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(QString::fromUtf16(Schema::AdminName)));
        MainWindow main;
        main.show();
        // Each getter reads the shared pointer at call time, so the check sees the window only
        // after the trigger has opened it.
        const QList<QPair<QAction *, std::function<QWidget *()>>> items{
            {main.payablesAction, [] { return static_cast<QWidget *>(payablesWindow); }},
            {main.receivablesAction, [] { return static_cast<QWidget *>(receivablesWindow); }},
            {main.shopRepaymentsAction, [] { return static_cast<QWidget *>(shopRepaymentsWindow); }},
            {main.customerRepaymentsAction, [] { return static_cast<QWidget *>(customerRepaymentsWindow); }},
            {main.incomeExpenseAction, [] { return static_cast<QWidget *>(incomeExpenseWindow); }}};
        for (const auto &[item, window] : items) {
            QVERIFY(!window());
            item->trigger();
            QVERIFY2(window(), qPrintable(item->objectName()));
            QVERIFY(window()->isVisible());
        }
        // Closes the five windows while main still exists.
        cleanup();
    }
};

ODV_TEST(FinanceListsTest)
#include "tst_financelists.moc"
