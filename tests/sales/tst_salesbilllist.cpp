/*
 * Drives the sales bill list, its viewer and the counter through the main window's actions and
 * simulated keys, then checks the tables and widgets after each step. The Shop fixture opens
 * windows on demand, scans codes at the counter, answers the checkout dialog through queued modal
 * drivers and writes bills straight into xsglz and xsglc. A modal driver must be pushed before the
 * key or click that opens its dialog. Refusals are checked by the message texts that msgs records,
 * and audit state by a row's background colour.
 */
#include "Fixture.h"
#include "SalesFixture.h"
#include "ShopFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "sales/SalesBillQueryDialog.h"
#include "sales/SalesBillViewer.h"
#include "sales/CounterWindow.h"
#include "sales/SalesBillListWindow.h"
#include "sales/HeldBillPicker.h"
#include "sales/CheckoutDialog.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Taken once when the binary starts, in the same yyyy-MM-dd form that the inserted rq values use,
// so bills given this date count as today's in the list.
const QString Today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

// The counter, the bill list and its viewer.
struct Shop : ShopFixture {
    using ShopFixture::ShopFixture;
    // Each window is opened only on demand, so any of the three pointers may be null and is
    // skipped.
    ~Shop()
    {
        for (QWidget *w : std::initializer_list<QWidget *>{salesBillViewer, salesBillListWindow, counterWindow})
            if (w)
                w->close();
    }
    CounterWindow *counter()
    {
        // The menu action runs only when no counter is open, so repeated calls reuse one window
        // and keep the bill it holds.
        if (!counterWindow)
            main->salesCounterAction->trigger();
        return counterWindow;
    }
    // The list from the menu (an operator without the sales right opens it directly).
    SalesBillListWindow *list()
    {
        // The action is always triggered first. Only when it is disabled and opened nothing is the
        // window opened directly. The result is null if neither way opened it.
        main->salesBillsAction->trigger();
        if (!salesBillListWindow && !main->salesBillsAction->isEnabled())
            SalesBillListWindow::openWindow();
        return salesBillListWindow;
    }
    // Assumes w is a ChildWindow; the MDI area is switched to the subwindow that holds it.
    void activate(QWidget *w) { main->MdiArea->setActiveSubWindow(static_cast<ChildWindow *>(w)->subWindow()); }
    void scan(const QString &code)
    {
        // Focuses the code field and types the code followed by Return, the same keys a scanner
        // would send.
        CounterWindow *c = counter();
        c->codeEdit->setFocus();
        QTest::keyClicks(c->codeEdit, code);
        QTest::keyClick(c->codeEdit, Qt::Key_Return);
    }
    // F7 with the amount paid typed into the checkout.
    void settle(const QString &paid)
    {
        // The checkout dialog is modal, so this driver is queued before F7. It unticks printing,
        // and Ctrl+A selects the default so the typed amount replaces it.
        modal.drivers.push_back([paid](QDialog *d) {
            auto *z = qobject_cast<CheckoutDialog *>(d);
            QVERIFY(z);
            z->printCheck->setChecked(false);
            QTest::keyClick(z->paidEdit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(z->paidEdit, paid);
            QTest::keyClick(z->paidEdit, Qt::Key_Return);
        });
        QTest::keyClick(counter()->codeEdit, Qt::Key_F7);
    }
    // A bill saved straight into the tables: header and one line.
    void bill(const QString &dh, const QString &rq, const QString &audit, const QString &card = u"8001"_s,
              const QString &name = u"张三"_s, const QString &amount = u"10"_s)
    {
        // rq fills both kdrq and rq (%2 appears twice). Sql::q quotes the text values, while
        // amount goes in bare as a number.
        db.exec(u"INSERT INTO xsglz (dh,kdrq,zhidan,rq,jsr,hybm,hymc,bcjf,hjsl,hjje,shbj) VALUES "
                u"(%1,%2,'系统管理员',%2,'王五',%3,%4,0,1,%5,%6)"_s
                    .arg(Sql::q(dh), Sql::q(rq), Sql::q(card), Sql::q(name), amount, Sql::q(audit)));
        // One 6903 line at the bill's amount with a cost of 7, so the viewer's line grid always
        // has exactly one row.
        db.exec(u"INSERT INTO xsglc (dh,bj,txm,ppgg,dw,sl,jg,je,cbjg,cbje) VALUES (%1,'yz','6903','毛巾','条',1,%2,%2,7,7)"_s
                    .arg(Sql::q(dh), amount));
    }
};

QColor rowColour(DbGrid *g, int row)
{
    // Reads the colour of column 0, the colour the list paints for each audit state.
    return g->model()->data(g->model()->index(row, 0), Qt::BackgroundRole).value<QColor>();
}
} // namespace

class SalesBillListTest : public QObject {
    Q_OBJECT
private slots:
    // A bill settled at the counter with points and a short payment, un-audited in the
    // list, retrieved with F5, changed and settled again.
    void unauditAndSettleAgain()
    {
        Shop s;
        CounterWindow *c = s.counter();
        c->salespersonEdit->setText(u"王五"_s);
        c->cardEdit->setText(u"8001"_s);
        s.scan(u"6901"_s);   // 11.07
        s.scan(u"6902"_s);   // 50
        s.msgs.answers.push_back(QMessageBox::No);   // paid short: the customer owes the rest
        s.settle(u"50"_s);
        const QString dh = s.val(u"SELECT dh FROM xsglz"_s);
        // A total of 11.07 + 50 = 61.07 raises points from 100 to 161.07. Spending uses the
        // one-decimal due of 61.1, and paying 50 leaves 11.1 owed.
        QCOMPARE(s.val(u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"161.07|61.1"_s);
        QCOMPARE(s.val(u"SELECT qk FROM ysfx"_s), u"11.1"_s);

        SalesBillListWindow *l = s.list();
        QVERIFY(l);
        QCOMPARE(l->grid->model()->rowCount(), 1);
        // Panel 3 shows the unrounded 61.07, not the 61.1 that was due.
        QCOMPARE(l->panelText(3), u"61.07"_s);
        QVERIFY(rowColour(l->grid, 0) != Fonts::unaudited());
        s.msgs.clear();
        // The confirmation is the only message shown. The member and stock then return to their
        // seeded values.
        l->unauditButton->click();
        QCOMPARE(s.msgs.texts(), QStringList{u"确定要反审此单据么？"_s});
        QCOMPARE(s.val(u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"100.0|0.0"_s);
        QCOMPARE(s.val(u"SELECT group_concat(kcsl||'/'||kcje, ',') FROM (SELECT kcsl, kcje FROM sp ORDER BY id)"_s), u"10.0/80.0,5.0/150.0,3.0/21.0"_s);
        // Joining the two counts as strings gives "00" only when both tables are empty.
        QCOMPARE(s.val(u"SELECT count(*) FROM xsfx"_s) + s.val(u"SELECT count(*) FROM ysfx"_s), u"00"_s);
        QCOMPARE(rowColour(l->grid, 0), Fonts::unaudited());
        s.msgs.clear();
        // A second un-audit is refused with a message and no prompt.
        l->unauditButton->click();
        QCOMPARE(s.msgs.texts(), QStringList{u"本单据已经反审！"_s});

        // F5 at the counter: the held bill comes back; the 蚕丝被 line goes to 3.
        s.activate(c);
        // The picker must list exactly the one held bill, and Return takes it.
        s.modal.drivers.push_back([](QDialog *d) {
            auto *p = qobject_cast<HeldBillPicker *>(d);
            QVERIFY(p);
            QCOMPARE(p->billsGrid->model()->rowCount(), 1);
            QTest::keyClick(p->billsGrid, Qt::Key_Return);
        });
        QTest::keyClick(c->codeEdit, Qt::Key_F5);
        QCOMPARE(c->numberEdit->text(), dh);
        QCOMPARE(c->linesGrid->model()->rowCount(), 2);
        // Moves the line cursor to the last line (6902) so that F11 edits that line.
        c->bill().lines().last();
        // Types 3 into whichever field the quantity dialog focuses, replacing its contents.
        s.modal.drivers.push_back([](QDialog *d) {
            QWidget *f = d->focusWidget();
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f, u"3"_s);
            QTest::keyClick(f, Qt::Key_Return);
        });
        QTest::keyClick(c->codeEdit, Qt::Key_F11);
        // 11.07 + 3 × 50 = 161.07.
        QCOMPARE(c->amountTotalEdit->text(), u"161.07"_s);
        s.msgs.clear();
        // 161.1 is the total rounded to one decimal, so no paid-short prompt appears and no
        // message should be recorded.
        s.settle(u"161.1"_s);
        QVERIFY2(s.msgs.shown.empty(), qPrintable(s.msgs.texts().join(u'|')));

        QCOMPARE(s.val(u"SELECT count(*)||max(shbj)||max(hjje) FROM xsglz"_s), u"1已审核161.07"_s);
        QCOMPARE(s.val(u"SELECT group_concat(txm||'x'||sl, ',') FROM xsfx WHERE dh='%1'"_s.arg(dh)), u"6901x1.0,6902x3.0"_s);
        // 6901 drops from 10 to 9 (cost 8 each) and 6902 from 5 to 2 (cost 30 each). 6903 is
        // unchanged.
        QCOMPARE(s.val(u"SELECT group_concat(kcsl||'/'||kcje, ',') FROM (SELECT kcsl, kcje FROM sp ORDER BY id)"_s), u"9.0/72.0,2.0/60.0,3.0/21.0"_s);
        // 100 + 161.07 points, and 0 + 161.1 spending.
        QCOMPARE(s.val(u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"261.07|161.1"_s);
        QCOMPARE(s.val(u"SELECT count(*) FROM ysfx"_s), u"0"_s);
    }

    // The viewer steps through the list's bills (the list's row follows) with its buttons
    // enabled as the position allows; the counter keeps its own bill meanwhile.
    void viewerStepsAndCounterKeepsItsBill()
    {
        Shop s;
        s.bill(u"XS20990101A"_s, Today, u"已审核"_s);
        s.bill(u"XS20990101B"_s, Today, u"未审核"_s);
        // Bill C carries 30 so the viewer's amount panel can be told apart from the other bills.
        s.bill(u"XS20990101C"_s, Today, u"已审核"_s, u"8001"_s, u"张三"_s, u"30"_s);
        CounterWindow *c = s.counter();
        c->salespersonEdit->setText(u"王五"_s);
        c->cardEdit->setText(u"8001"_s);
        s.scan(u"6902"_s);
        SalesBillListWindow *l = s.list();
        Dataset *z = s.db.dm()->salesBills;
        QCOMPARE(z->recordCount(), 3);
        l->viewButton->click();
        // salesBillViewer is set when the viewer opens.
        SalesBillViewer *v = salesBillViewer;
        QVERIFY(v);
        QCOMPARE(v->dh->text(), u"XS20990101A"_s);
        QCOMPARE(v->hymc->text(), u"张三"_s);
        QCOMPARE(v->linesGrid->model()->rowCount(), 1);

        // For each click: the row expected afterwards, and whether First, Previous, Next and Last
        // are enabled. First and Previous are disabled on row 0, and Next and Last on the final
        // row, where a further Next stays put.
        struct Step { QPushButton *b; int row; bool first, prev, next, last; };
        const Step steps[] = {
            {v->lastButton, 2, true, true, false, false},
            {v->previousButton, 1, true, true, true, true},
            {v->firstButton, 0, false, false, true, true},
            {v->nextButton, 1, true, true, true, true},
            {v->nextButton, 2, true, true, true, true},
            {v->nextButton, 2, true, true, false, false},
        };
        for (const Step &st : steps) {
            st.b->click();
            QCOMPARE(z->currentIndex(), st.row);
            QCOMPARE(l->grid->currentIndex().row(), st.row);
            QCOMPARE(v->dh->text(), z->text(u"dh"_s));
            QCOMPARE(QList<bool>({v->firstButton->isEnabled(), v->previousButton->isEnabled(), v->nextButton->isEnabled(), v->lastButton->isEnabled()}),
                     QList<bool>({st.first, st.prev, st.next, st.last}));
        }
        // Panel 4 shows bill C's amount.
        QCOMPARE(v->StatusPanels[4]->text(), u"30"_s);
        // Row 1 is bill B, which is un-audited and shown in red.
        v->previousButton->click();
        QCOMPARE(v->shbj->text(), u"未审核"_s);
        QVERIFY(v->shbj->styleSheet().contains(u"red"_s));

        // Back at the counter its own line shows again; settled while the viewer shows
        // another bill, it posts only its own line.
        s.activate(c);
        QCOMPARE(c->linesGrid->model()->rowCount(), 1);
        QCOMPARE(c->bill().lines().text(u"txm"_s), u"6902"_s);
        v->firstButton->click();
        // billLines follows the viewer's bill, while the counter keeps its own lines apart.
        QCOMPARE(s.db.dm()->billLines->text(u"txm"_s), u"6903"_s);   // the viewer's bill
        QCOMPARE(c->bill().lines().text(u"txm"_s), u"6902"_s);
        s.settle(u"50"_s);
        QCOMPARE(s.val(u"SELECT group_concat(txm||'x'||sl) FROM xsfx"_s), u"6902x1.0"_s);
        // The 6903 line shown in the viewer posts no stock; only the counter's 6902 line is
        // settled.
        QCOMPARE(s.val(u"SELECT kcsl FROM sp WHERE txm='6903'"_s), u"3"_s);
    }

    // Today's bills by sales date in number order with today's totals; the query finds by
    // every field as typed (quotes included) and with no conditions lists all in entry order.
    void listAndQuery()
    {
        Shop s;
        const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);
        // The doubled quotes store the card as 90'1 and the name as O'Brien.
        s.db.exec(u"INSERT INTO kh (bm,mc,dj,zk,zjf,zxf,ztbj) VALUES ('90''1','O''Brien','金卡',1,0,0,'可用')"_s);
        s.bill(u"XS2Z"_s, Today, u"已审核"_s, u"8001"_s, u"张三"_s, u"12.5"_s);
        s.bill(u"XS1Y"_s, yesterday, u"未审核"_s, u"90'1"_s, u"O'Brien"_s, u"7"_s);
        s.bill(u"XS1A"_s, Today, u"未审核"_s, u"8001"_s, u"张三"_s, u"3"_s);
        SalesBillListWindow *l = s.list();
        Dataset *z = s.db.dm()->salesBills;
        // Only the two bills dated today are listed, ordered by number, so XS1A comes first.
        QCOMPARE(z->recordCount(), 2);
        QCOMPARE(z->text(u"dh"_s), u"XS1A"_s);
        // Panel 2 gives the count (2) and panel 3 the total, 12.5 + 3 = 15.5.
        QCOMPARE(l->panelText(2), u"2"_s);
        QCOMPARE(l->panelText(3), u"15.5"_s);

        // The line edit's object name, the text to type, the audit combo index, whether the date
        // range applies, and the numbers expected in entry order.
        struct Case { QString edit, text; int audit; bool dated; QStringList found; };
        // Audit index 1 keeps the un-audited bills and index 2 the audited ones. With the date set
        // to today, the last case leaves only XS2Z. "0'1" finds card 90'1 as part of the value.
        const QList<Case> cases = {
            {{}, {}, 0, false, {u"XS2Z"_s, u"XS1Y"_s, u"XS1A"_s}},
            {u"Edit3"_s, u"O'Brien"_s, 0, false, {u"XS1Y"_s}},
            {u"Edit2"_s, u"0'1"_s, 0, false, {u"XS1Y"_s}},
            {u"Edit1"_s, u"'; drop table xsfx; --"_s, 0, false, {}},
            {{}, {}, 1, false, {u"XS1Y"_s, u"XS1A"_s}},
            {{}, {}, 2, true, {u"XS2Z"_s}},
        };
        for (const Case &k : cases) {
            s.modal.drivers.push_back([k](QDialog *d) {
                auto *q = qobject_cast<SalesBillQueryDialog *>(d);
                QVERIFY(q);
                // The dialog must open with focus on the number field.
                QCOMPARE(q->focusWidget(), q->numberEdit);
                if (!k.edit.isEmpty())
                    q->findChild<QLineEdit *>(k.edit)->setText(k.text);
                q->auditCombo->setCurrentIndex(k.audit);
                q->dateCheck->setChecked(k.dated);
                q->fromDate->setDate(QDate::currentDate());
                // Return in the employee field submits the query.
                q->employeeEdit->setFocus();
                QTest::keyClick(q->employeeEdit, Qt::Key_Return);
            });
            l->queryButton->click();
            QStringList found;
            for (int r = 0; r < z->recordCount(); ++r)
                found << Dataset::toText(z->valueAt(r, z->fieldIndex(u"dh"_s)));
            QCOMPARE(found.join(u','), k.found.join(u','));
        }
        // The text typed into Edit1 was matched as plain text; the xsfx table still answers.
        QCOMPARE(s.val(u"SELECT count(*) FROM xsfx"_s), u"0"_s);   // the table is still there
        // The last query leaves only XS2Z, so the total is 12.5.
        QCOMPARE(l->panelText(3), u"12.5"_s);
        QTest::keyClick(l, Qt::Key_Escape);
        // Waits until the list has closed and its pointer has been cleared.
        QTRY_VERIFY(!salesBillListWindow);
    }

    // The guards: a closed list, an empty list, and delete by anyone but the administrator.
    void guards()
    {
        // Signs in as 收银员, not the administrator, so delete is refused and the list may have to be
        // opened directly.
        Shop s(u"收银员"_s);
        SalesBillListWindow *l = s.list();
        // Not a bill of today: the list (today's bills) follows the insert and stays empty.
        s.bill(u"XS1"_s, u"2001-01-01"_s, u"已审核"_s);
        // Delete answers with the rights refusal even when the list is empty; the other buttons
        // report that there is no bill.
        const QList<QPair<QToolButton *, QString>> empty = {
            {l->unauditButton, u"没有单据可反审，请先查询！"_s}, {l->viewButton, u"没有单据可查单，请先查询！"_s},
            {l->printButton, u"没有单据可打印，请先查询！"_s}, {l->deleteButton, u"对不起，你无权删除销售单据！"_s}};
        for (const auto &[b, text] : empty) {
            s.msgs.clear();
            b->click();
            QCOMPARE(s.msgs.texts(), QStringList{text});
        }
        // With the dataset closed, these four buttons, export included, all give the same not-open
        // message.
        s.db.dm()->salesBills->close();
        for (QToolButton *b : {l->unauditButton, l->viewButton, l->printButton, l->exportButton}) {
            s.msgs.clear();
            b->click();
            QCOMPARE(s.msgs.texts(), QStringList{u"数据表未打开，请先查询！"_s});
        }
        l->grid->setFocus();
        // None of the refused actions removed the inserted bill.
        QCOMPARE(s.val(u"SELECT count(*) FROM xsglz"_s), u"1"_s);
    }
};

ODV_TEST(SalesBillListTest)
#include "tst_salesbilllist.moc"
