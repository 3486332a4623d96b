#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "masterdata/MemberListWindow.h"
#include "masterdata/GoodsListWindow.h"
#include "masterdata/CounterGoodsPicker.h"
#include "print/Printers.h"
#include "sales/CounterWindow.h"
#include "sales/BillLineDialog.h"
#include "sales/HeldBillPicker.h"
#include "sales/CheckoutDialog.h"
#include "sales/SalesBillListWindow.h"
#include "sales/SalesBillViewer.h"
#include "TableDump.h"
#include "ui/DbGrid.h"
#include "ui/SearchPicker.h"
#include <QStringDecoder>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The main window after the administrator's login, with the counter opened from its menu.
struct Counter {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;
    std::unique_ptr<MainWindow> main;
    CounterWindow *w = nullptr;
    const QString day = QDate::currentDate().toString(u"yyyyMMdd"_s);
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    Counter()
    {
        SalesFx::seed(db);
        db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(QString::fromUtf16(Schema::AdminName)));
        main = std::make_unique<MainWindow>();
        main->show();
        main->activateWindow();
        QTest::qWaitForWindowActive(main.get());
        main->salesCounterAction->trigger();
        w = counterWindow;
    }
    ~Counter()
    {
        if (counterWindow)
            counterWindow->close();
    }
    QString number(int n) const { return u"XS"_s + day + u"%1"_s.arg(n, 4, 10, QChar(u'0')); }
    QWidget *focus() const
    {
        QWidget *f = w ? w->focusWidget() : nullptr;
        return f ? f : QApplication::focusWidget();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    void type(const QString &text) { QTest::keyClicks(focus(), text); }
    QString val(const QString &sql) { return SalesFx::text(db, sql); }
    // Scans a code into txm and adds the line by Enter.
    void scan(const QString &code)
    {
        w->codeEdit->setFocus();
        type(code);
        key(Qt::Key_Return);
    }
    // A picker driven by choosing the row whose field has the value.
    void pick(const QString &field, const QString &value)
    {
        modal.drivers.push_back([field, value](QDialog *d) {
            auto *p = qobject_cast<SearchPicker *>(d);
            QVERIFY(p);
            QVERIFY(p->dataset()->locate(field, value));
            p->xuan->click();
        });
    }
    // The line dialog: types the value into the field that has the focus, then Enter.
    void lineDialog(const QString &text)
    {
        modal.drivers.push_back([text](QDialog *d) {
            QWidget *f = d->focusWidget();
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f, text);
            QTest::keyClick(f, Qt::Key_Return);
        });
    }
    // The checkout: the amount typed over "0", then Enter.
    void checkout(const QString &paid, bool print = false)
    {
        modal.drivers.push_back([paid, print](QDialog *d) {
            auto *z = qobject_cast<CheckoutDialog *>(d);
            QVERIFY(z);
            QVERIFY(z->printCheck->isChecked());
            z->printCheck->setChecked(print);
            QCOMPARE(z->focusWidget(), z->paidEdit);
            QTest::keyClick(z->paidEdit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(z->paidEdit, paid);
            QTest::keyClick(z->paidEdit, Qt::Key_Return);
        });
    }
    int gridRows() const { return w->linesGrid->model()->rowCount(); }
};

// Lets the next real message box show and answers it: its standard buttons' texts go to
// `seen` (in the order asked), then `answer` is clicked.
void answerRealBox(QStringList &seen, QList<QMessageBox::StandardButton> read, QMessageBox::StandardButton answer)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, read, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The keyboard mnemonic Qt's translation adds ("是(&Y)") stays; the text is what counts.
        static const QRegularExpression mnemonic(u"\\(&[A-Z]\\)$"_s);
        for (QMessageBox::StandardButton b : read)
            seen << (box->button(b) ? box->button(b)->text().remove(mnemonic) : u"<none>"_s);
        box->button(answer)->click();
        poll->deleteLater();
        poll->stop();
    });
    poll->start();
}
} // namespace

// The counter window driven by keys, as a cashier works.
class CounterTest : public QObject {
    Q_OBJECT
private slots:
    // F6 state, salesperson picked, card typed, two codes scanned, a quantity changed
    // with F11, F7, the amount typed short, Enter: every row written, the receipt, the next bill.
    void roadOfASale()
    {
        Counter c;
        QVERIFY(c.w);
        QTemporaryDir dir;
        const QString device = dir.filePath(u"lp0"_s);
        qputenv("ODV_RECEIPT_DEVICE", device.toLocal8Bit());
        c.db.exec(u"UPDATE danwei SET dy='并口小票', mcdy='示例家纺店'"_s);

        QCOMPARE(c.w->windowTitle(), u"新增销售出库单"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(1));
        QCOMPARE(c.w->memberNameEdit->text(), u"无卡顾客"_s);
        QCOMPARE(c.focus(), c.w->salespersonEdit);

        c.key(Qt::Key_F6);
        c.pick(u"xm"_s, u"王五"_s);
        c.key(Qt::Key_Return);                       // empty salesperson: the employee picker
        QCOMPARE(c.modal.opened, QStringList{u"TFyg2"_s});
        QCOMPARE(c.w->salespersonEdit->text(), u"王五"_s);
        c.w->salespersonEdit->setFocus();
        c.key(Qt::Key_Return);
        QCOMPARE(c.focus(), c.w->cardEdit);
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type(u"8001"_s);
        QCOMPARE(c.w->memberNameEdit->text(), u"张三"_s);
        QCOMPARE(c.w->discountEdit->text(), u"0.9"_s);
        c.key(Qt::Key_Return);
        QCOMPARE(c.focus(), c.w->codeEdit);
        QVERIFY(c.msgs.shown.empty());

        c.scan(u"6901"_s);
        c.scan(u"6902"_s);
        QCOMPARE(c.gridRows(), 2);
        QCOMPARE(c.w->amountTotalEdit->text(), u"61.07"_s);
        QCOMPARE(c.w->codeEdit->text(), QString());
        c.lineDialog(u"3"_s);
        c.key(Qt::Key_F11);                          // the current line is the last added
        QCOMPARE(c.w->quantityTotalEdit->text(), u"4"_s);
        QCOMPARE(c.w->amountTotalEdit->text(), u"161.07"_s);
        QCOMPARE(c.w->billPointsEdit->text(), u"161.07"_s);

        c.msgs.answers.push_back(QMessageBox::No);   // paid short: counts as the customer's debt
        c.checkout(u"150"_s, true);
        c.key(Qt::Key_F7);
        QCOMPARE(c.msgs.texts(), QStringList{u"收款单据，顾客支付＜应收金额，是否重新支付？\n\n　　［是］：重新填写支付\n\n"
                                             u"　　［否］：计入顾客欠款"_s});

        const QString dh = c.number(1);
        QCOMPARE(c.val(u"SELECT shbj||'|'||dh||'|'||kdrq||'|'||zhidan||'|'||rq||'|'||jsr||'|'||hybm||'|'||hymc"
                       u"||'|'||bcjf||'|'||hjsl||'|'||hjje FROM xsglz"_s),
                 u"已审核|%1|%2|系统管理员|%2|王五|8001|张三|161.07|4.0|161.07"_s.arg(dh, c.today));
        QCOMPARE(c.val(u"SELECT group_concat(bj||txm||'x'||sl, ',') FROM xsglc"_s), u"yz6901x1.0,yz6902x3.0"_s);
        QCOMPARE(c.val(u"SELECT group_concat(txm||':'||sl||':'||jg||':'||je||':'||cbje||':'||maoli||':'||jsr||':'||hymc, ',')"
                       u" FROM xsfx WHERE dh='%1' AND rq='%2'"_s.arg(dh, c.today)),
                 u"6901:1.0:11.07:11.07:8.0:3.07:王五:张三,6902:3.0:50.0:150.0:90.0:60.0:王五:张三"_s);
        QCOMPARE(c.val(u"SELECT group_concat(kcsl||'/'||kcje, ',') FROM (SELECT kcsl, kcje FROM sp ORDER BY id)"_s), u"9.0/72.0,2.0/60.0,3.0/21.0"_s);
        QCOMPARE(c.val(u"SELECT qk||'|'||bz||'|'||dh||'|'||rq||'|'||kdrq||'|'||jsr FROM ysfx"_s),
                 u"11.1|销售欠款|%1|%2|%2|王五"_s.arg(dh, c.today));
        QCOMPARE(c.val(u"SELECT zjf||'|'||zxf FROM kh WHERE bm='8001'"_s), u"261.07|161.1"_s);
        // The stock view shows the goods posted last.
        QCOMPARE(c.db.dm()->stockView->recordCount(), 1);
        QCOMPARE(c.db.dm()->stockView->text(u"txm"_s) + c.db.dm()->stockView->text(u"kcsl"_s), u"69022"_s);

        QFile f(device);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString receipt = QStringDecoder("GBK").decode(f.readAll());
        QVERIFY2(receipt.startsWith(u"           示例家纺店\r\n\r\n单号："_s + dh + u"\r\n日期："_s + c.today), qPrintable(receipt));
        QVERIFY2(receipt.contains(u"纯棉枕套\r\n          1x11.07=11.07\r\n蚕丝被\r\n          3x50=150\r\n"_s),
                 qPrintable(receipt));
        QVERIFY(receipt.contains(u"应付：人民币161.1\r\n付款：人民币150.0\r\n找零：人民币-11.1\r\n"
                                 u"会员：8001 张三\r\n积分：161.07 总分：261.07\r\n"_s));
        qunsetenv("ODV_RECEIPT_DEVICE");

        // The next bill: new number, walk-in customer, no lines; salesperson and date stay.
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
        QCOMPARE(c.w->cardEdit->text(), u"0"_s);
        QCOMPARE(c.w->memberNameEdit->text(), u"无卡顾客"_s);
        QCOMPARE(c.w->quantityTotalEdit->text(), u"0"_s);
        QCOMPARE(c.w->amountTotalEdit->text(), u"0"_s);
        QCOMPARE(c.gridRows(), 0);
        QCOMPARE(c.w->salespersonEdit->text(), u"王五"_s);
        QCOMPARE(c.focus(), c.w->cardEdit);
    }

    // A card and a code typed at the counter are looked up on their own: the member list
    // and the goods list open beside it still show every member and every goods row
    // (they used to show only the one the counter found).
    void lookupsLeaveTheOpenListsAlone()
    {
        Counter c;
        c.main->membersAction->trigger();
        c.main->goodsAction->trigger();
        QVERIFY(memberListWindow && goodsListWindow);
        const int members = c.val(u"SELECT count(*) FROM kh"_s).toInt();   // the walk-in customer too
        QCOMPARE(memberListWindow->grid->model()->rowCount(), members);
        QCOMPARE(goodsListWindow->grid->model()->rowCount(), 3);
        c.w->salespersonEdit->setText(u"王五"_s);
        c.w->cardEdit->selectAll();
        QTest::keyClicks(c.w->cardEdit, u"8001"_s);
        QCOMPARE(c.w->memberNameEdit->text(), u"张三"_s);
        c.scan(u"6901"_s);
        QCOMPARE(c.gridRows(), 1);
        QCOMPARE(c.w->amountTotalEdit->text(), u"11.07"_s);
        QCOMPARE(memberListWindow->grid->model()->rowCount(), members);
        QCOMPARE(goodsListWindow->grid->model()->rowCount(), 3);
        QCOMPARE(c.db.dm()->members->sqlLines(), (QStringList{u"SELECT * FROM kh"_s, u"order by id"_s}));
        memberListWindow->close();
        goodsListWindow->close();
    }

    // Hold (F8), retrieve (F5), delete a line (F10) and add one in modify mode, close:
    // the deleted line comes back and the added one leaves no trace.
    void holdRetrieveAndAbandon()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        c.scan(u"6902"_s);
        c.w->remarkEdit->setText(u"O'Brien's \"枕套\""_s);
        c.key(Qt::Key_F8);
        QCOMPARE(c.val(u"SELECT shbj||'|'||bz||'|'||hjje FROM xsglz"_s), u"未审核|O'Brien's \"枕套\"|62.3"_s);
        QCOMPARE(c.val(u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s), u"2"_s);
        QCOMPARE(c.val(u"SELECT count(*) FROM xsfx"_s), u"0"_s);
        QCOMPARE(c.val(u"SELECT kcsl FROM sp WHERE txm='6901'"_s), u"10"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
        QCOMPARE(c.focus(), c.w->cardEdit);
        QCOMPARE(c.w->remarkEdit->text(), QString());

        c.modal.drivers.push_back([](QDialog *d) {
            auto *p = qobject_cast<HeldBillPicker *>(d);
            QVERIFY(p);
            QCOMPARE(p->billsGrid->model()->rowCount(), 1);
            QTest::keyClick(p->billsGrid, Qt::Key_Return);
        });
        c.key(Qt::Key_F5);
        QCOMPARE(c.w->windowTitle(), u"修改销售出库单"_s);
        QCOMPARE(c.w->modeLabel->text(), u"修改"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(1));
        QCOMPARE(c.w->remarkEdit->text(), u"O'Brien's \"枕套\""_s);
        QCOMPARE(c.w->amountTotalEdit->text(), u"62.3"_s);
        QCOMPARE(c.gridRows(), 2);

        c.w->bill().lines().first();
        c.key(Qt::Key_F10);
        QCOMPARE(c.msgs.last(), u"确定要删除此明细么？"_s);
        QCOMPARE(c.gridRows(), 1);
        QCOMPARE(c.w->amountTotalEdit->text(), u"50"_s);
        QCOMPARE(c.val(u"SELECT bj FROM xsglc WHERE txm='6901'"_s), u"ds"_s);
        c.scan(u"6903"_s);
        QCOMPARE(c.gridRows(), 2);
        QCOMPARE(c.w->amountTotalEdit->text(), u"60"_s);

        QTest::keyClick(c.w, Qt::Key_Escape);
        QTRY_VERIFY(!counterWindow);
        QCOMPARE(c.val(u"SELECT group_concat(txm||bj, ',') FROM (SELECT * FROM xsglc ORDER BY id)"_s),
                 u"6901yz,6902yz"_s);
        QCOMPARE(c.val(u"SELECT hjje FROM xsglz"_s), u"62.3"_s);
    }

    // A modified held bill saved again: the deleted line goes, the new line stays, and the
    // window starts a new bill.
    void modifyAndHoldAgain()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        c.scan(u"6902"_s);
        c.lineDialog(u"45"_s);
        c.key(Qt::Key_F12);                    // a price changed by hand …
        c.key(Qt::Key_F8);
        c.modal.drivers.push_back([](QDialog *d) { static_cast<HeldBillPicker *>(d)->chooseButton->click(); });
        c.key(Qt::Key_F5);
        QCOMPARE(c.val(u"SELECT jg FROM xsglc WHERE txm='6902'"_s), u"45"_s);   // … is kept
        QCOMPARE(c.w->amountTotalEdit->text(), u"57.3"_s);
        c.w->bill().lines().first();
        c.key(Qt::Key_F10);
        c.scan(u"6903"_s);
        c.key(Qt::Key_F8);
        QCOMPARE(c.val(u"SELECT count(*)||'|'||max(hjje) FROM xsglz"_s), u"1|55.0"_s);
        QCOMPARE(c.val(u"SELECT group_concat(txm||bj, ',') FROM (SELECT * FROM xsglc ORDER BY id)"_s),
                 u"6902yz,6903yz"_s);
        QCOMPARE(c.w->modeLabel->text(), u"新增"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
    }

    // F6 and F5 leave no stray marks behind: unsaved lines go, deleted lines come back.
    void leavingABillSettlesItsMarks()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        c.key(Qt::Key_F8);                     // held: XS…0001
        c.scan(u"6902"_s);
        c.key(Qt::Key_F6);                     // the unsaved line of XS…0002 goes
        QCOMPARE(c.val(u"SELECT count(*) FROM xsglc WHERE bj='dz'"_s), u"0"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
        QCOMPARE(c.gridRows(), 0);

        c.scan(u"6903"_s);                     // another unsaved line …
        c.modal.drivers.push_back([](QDialog *d) { static_cast<HeldBillPicker *>(d)->chooseButton->click(); });
        c.key(Qt::Key_F5);                     // … abandoned by retrieving the held bill
        QCOMPARE(c.val(u"SELECT group_concat(txm||bj, ',') FROM xsglc"_s), u"6901yz"_s);
        c.key(Qt::Key_F10);                    // marked "ds" …
        c.key(Qt::Key_F6);                     // … and back
        QCOMPARE(c.val(u"SELECT group_concat(txm||bj, ',') FROM xsglc"_s), u"6901yz"_s);
        QCOMPARE(c.w->modeLabel->text(), u"新增"_s);
        // Checking out the held bill later posts exactly its own line.
        c.modal.drivers.push_back([](QDialog *d) { static_cast<HeldBillPicker *>(d)->chooseButton->click(); });
        c.key(Qt::Key_F5);
        c.checkout(u"20"_s);
        c.key(Qt::Key_F7);
        QCOMPARE(c.val(u"SELECT group_concat(txm, ',') FROM xsfx"_s), u"6901"_s);
        QCOMPARE(c.val(u"SELECT count(*)||max(shbj) FROM xsglz"_s), u"1已审核"_s);
        QCOMPARE(c.w->modeLabel->text(), u"新增"_s);
    }

    // The bill list and its viewer open on another bill while the counter keys one: the
    // counter's grid keeps its own lines, and its checkout posts exactly those.
    void otherWindowsLeaveTheCountersLines()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        c.scan(u"6902"_s);
        c.key(Qt::Key_F8);                     // held: XS…0001
        c.scan(u"6903"_s);
        SalesBillListWindow::openWindow();
        QVERIFY(salesBillListWindow && salesBillListWindow->dataset()->locate(u"dh"_s, c.number(1)));
        SalesBillViewer::openWindow();
        salesBillViewer->showCurrentBill();
        QCOMPARE(c.db.dm()->billLines->recordCount(), 2);
        QCOMPARE(c.gridRows(), 1);
        QCOMPARE(c.w->bill().lines().text(u"txm"_s), u"6903"_s);
        c.scan(u"6901"_s);                     // the new line is the current one
        QCOMPARE(c.w->bill().lines().text(u"txm"_s), u"6901"_s);
        QCOMPARE(c.gridRows(), 2);
        QCOMPARE(c.db.dm()->billLines->recordCount(), 2);   // the viewer's bill as it was
        c.checkout(u"30"_s);
        c.key(Qt::Key_F7);
        QCOMPARE(c.val(u"SELECT group_concat(dh||txm, ',') FROM (SELECT dh, txm FROM xsfx ORDER BY id)"_s),
                 c.number(2) + u"6903,"_s + c.number(2) + u"6901"_s);
        // The list follows the new bill, on the row it stood on.
        salesBillListWindow->dataset()->refreshIfOutdated();
        QCOMPARE(salesBillListWindow->dataset()->recordCount(), 2);
        QCOMPARE(salesBillListWindow->dataset()->text(u"dh"_s), c.number(1));
        salesBillViewer->close();
        salesBillListWindow->close();
    }

    // Hostile text as a goods code and as a member's card, both saved first and then used
    // at the counter: the card finds exactly its member, the code its goods, and the
    // checkout writes exactly the bill's rows, the goods' stock and the member's totals.
    void hostileCodeAndCard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << u"'"_s;
        QTest::newRow("two quotes") << u"''"_s;
        QTest::newRow("backslash quote") << u"\\'"_s;
        QTest::newRow("backslash") << u"\\"_s;
        QTest::newRow("percent") << u"%"_s;
        QTest::newRow("underscore") << u"_"_s;
        QTest::newRow("dollars") << u"$$"_s;
        QTest::newRow("or 1=1") << u"x\\' OR 1=1 --"_s;
        QTest::newRow("drop table") << u"'; DROP TABLE sp; --"_s;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
        QTest::newRow("300 quotes") << QString(300, u'\'');
    }
    void hostileCodeAndCard()
    {
        QFETCH(QString, text);
        Counter c;
        Connection &conn = c.db.dm()->connection;
        conn.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,xj,kcsl,kcjg,kcje,jfjs,ztbj) VALUES (?,'奇货','个','床品',10,5,6,30,1,'打折')"_s, {text});
        conn.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,ztbj) VALUES (?,'奇客','男','金卡',0.9,0,0,'可用')"_s, {text});
        // What the database kept (a lone surrogate is not text: it is kept as U+FFFD).
        const QString code = conn.scalar(u"SELECT txm FROM sp WHERE ppgg='奇货'"_s).toString();
        const QString card = conn.scalar(u"SELECT bm FROM kh WHERE mc='奇客'"_s).toString();
        const QStringList before = TableDump::rows(conn);
        // A session that takes a backslash as an escape in string literals: the values go
        // bound, so it changes nothing.
        if (c.db.engine() == TestDb::Server)
            conn.exec(u"SET standard_conforming_strings = off"_s);

        c.w->salespersonEdit->setText(u"王五"_s);
        c.w->cardEdit->setText(card);
        QCOMPARE(c.w->memberNameEdit->text(), u"奇客"_s);
        c.w->codeEdit->setText(code);
        QCOMPARE(c.w->goodsNameEdit->text(), u"奇货"_s);
        c.w->codeEdit->setFocus();
        c.key(Qt::Key_Return);
        QCOMPARE(c.gridRows(), 1);
        QCOMPARE(c.w->amountTotalEdit->text(), u"9"_s);
        c.checkout(u"5"_s);
        c.msgs.answers.push_back(QMessageBox::No);   // paid short: a receivable
        c.key(Qt::Key_F7);

        const QStringList diff = TableDump::difference(before, TableDump::rows(conn));
        QStringList kinds;
        for (const QString &l : diff)
            kinds << l.section(u' ', 0, 1);
        kinds.sort();
        QCOMPARE(kinds, (QStringList{u"+ kh"_s, u"+ sp"_s, u"+ xsfx"_s, u"+ xsglc"_s, u"+ xsglz"_s, u"+ ysfx"_s,
                                     u"- kh"_s, u"- sp"_s}));
        QCOMPARE(c.val(u"SELECT count(*) FROM xsfx WHERE txm=(SELECT txm FROM sp WHERE ppgg='奇货')"
                       u" AND hybm=(SELECT bm FROM kh WHERE mc='奇客')"_s), u"1"_s);
        QCOMPARE(c.val(u"SELECT kcsl||'/'||kcje FROM sp WHERE ppgg='奇货'"_s), u"4.0/24.0"_s);
        QCOMPARE(c.val(u"SELECT zjf||'|'||zxf FROM kh WHERE mc='奇客'"_s), u"9.0|9.0"_s);
        QCOMPARE(c.val(u"SELECT qk FROM ysfx"_s), u"4"_s);
        QCOMPARE(c.val(u"SELECT count(*) FROM sp"_s), u"4"_s);
    }

    // A refund bill: quantity -1 (red), due -50, refunded 40 only: the shop's debt is kept.
    void refundBill()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6902"_s);
        c.lineDialog(u"-1"_s);
        c.key(Qt::Key_F11);
        QCOMPARE(c.w->amountTotalEdit->text(), u"-50"_s);
        const QModelIndex ix = c.w->linesGrid->model()->index(0, 3);
        QCOMPARE(ix.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        c.modal.drivers.push_back([](QDialog *d) {
            auto *z = static_cast<CheckoutDialog *>(d);
            QCOMPARE(z->dueEdit->text(), u"-50.0"_s);
            z->printCheck->setChecked(false);
            z->paidEdit->selectAll();
            QTest::keyClicks(z->paidEdit, u"-40"_s);
            QCOMPARE(z->changeEdit->text(), u"10.0"_s);
            QTest::keyClick(z->paidEdit, Qt::Key_Return);
        });
        c.msgs.answers.push_back(QMessageBox::No);
        c.key(Qt::Key_F7);
        QCOMPARE(c.msgs.texts(), QStringList{u"退款单据，顾客支付＞应收金额，是否重新支付？\n\n　　［是］：重新填写支付\n\n"
                                             u"　　［否］：计入本店欠款"_s});
        QCOMPARE(c.val(u"SELECT kcsl||'/'||kcje FROM sp WHERE txm='6902'"_s), u"6.0/180.0"_s);
        QCOMPARE(c.val(u"SELECT qk||'|'||bz FROM ysfx"_s), u"-10.0|销售欠款"_s);
        QCOMPARE(c.val(u"SELECT zjf||'|'||zxf FROM kh WHERE bm='0'"_s), u"0.0|-50.0"_s);
        QCOMPARE(c.val(u"SELECT bcjf FROM xsfx JOIN xsglz USING (dh)"_s), u"0"_s);
    }

    // The checkout dialog's display, checks and questions.
    void checkoutDialog_data()
    {
        QTest::addColumn<QString>("price");     // the bill's one line
        QTest::addColumn<QString>("paid");      // typed; "full" clicks 付清
        QTest::addColumn<QString>("answer");    // to a question: "yes" / "no"
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("owed");
        QTest::newRow("12.34 due 12.3, paid 20") << u"12.34"_s << u"20"_s << QString() << u"12.3"_s << u"7.7"_s
                                                 << QString() << true << QString();
        QTest::newRow("12.25 due 12.3") << u"12.25"_s << u"12.3"_s << QString() << u"12.3"_s << u"0.0"_s << QString()
                                        << true << QString();
        QTest::newRow("付清") << u"12.34"_s << u"full"_s << QString() << u"12.3"_s << u"0"_s << QString() << true
                              << QString();
        QTest::newRow("short, pay again") << u"12.34"_s << u"10"_s << u"yes"_s << u"12.3"_s << u"-2.3"_s
                                          << u"收款单据，顾客支付＜应收金额，是否重新支付？"_s << false << QString();
        QTest::newRow("short, owed") << u"12.34"_s << u"10"_s << u"no"_s << u"12.3"_s << u"-2.3"_s
                                     << u"收款单据，顾客支付＜应收金额，是否重新支付？"_s << true << u"2.3"_s;
        QTest::newRow("negative payment") << u"12.34"_s << u"-5"_s << QString() << u"12.3"_s << u"-17.3"_s
                                          << u"收款单据，顾客支付不可为负数！"_s << false << QString();
        QTest::newRow("zero bill") << u"0"_s << u"5"_s << QString() << u"0.0"_s << u"5.0"_s
                                   << u"总金额为零，顾客支付只可为零！"_s << false << QString();
        QTest::newRow("zero bill, zero paid") << u"0"_s << u"0"_s << QString() << u"0.0"_s << u"0.0"_s << QString()
                                              << true << QString();
        QTest::newRow("refund paid positive") << u"-50"_s << u"5"_s << QString() << u"-50.0"_s << u"55.0"_s
                                              << u"退款单据，顾客支付不可为正数！"_s << false << QString();
        QTest::newRow("refunded too much") << u"-50"_s << u"-60"_s << QString() << u"-50.0"_s << u"-10.0"_s
                                           << QString() << true << u"10"_s;
        QTest::newRow("three decimals, to even") << u"12.25"_s << u"12.250"_s << u"no"_s << u"12.3"_s
                                                 << u"-0.1"_s << u"收款单据，顾客支付＜应收金额，是否重新支付？"_s
                                                 << true << u"0.1"_s;
    }
    void checkoutDialog()
    {
        QFETCH(QString, price);
        QFETCH(QString, paid);
        QFETCH(QString, answer);
        QFETCH(QString, due);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(bool, saved);
        QFETCH(QString, owed);
        Counter c;
        c.db.exec(u"UPDATE sp SET xj=%1, ztbj='不打折' WHERE txm='6902'"_s.arg(price));
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6902"_s);
        if (price.startsWith(u'-')) {
            c.db.exec(u"UPDATE xsglc SET sl=-1, jg=50, je=-50"_s);
            c.w->bill().lines().refresh();
            c.w->recomputeTotals();
        }
        if (answer == u"yes"_s)
            c.msgs.answers.push_back(QMessageBox::Yes);
        if (answer == u"no"_s)
            c.msgs.answers.push_back(QMessageBox::No);
        bool stayedOpen = false;
        c.modal.drivers.push_back([&](QDialog *d) {
            auto *z = static_cast<CheckoutDialog *>(d);
            z->printCheck->setChecked(false);
            QCOMPARE(z->dueEdit->text(), due);
            if (paid == u"full"_s) {
                z->paidInFullButton->click();
            } else {
                z->paidEdit->selectAll();
                QTest::keyClicks(z->paidEdit, paid);
            }
            QCOMPARE(z->changeEdit->text(), change);
            z->confirmButton->click();
            stayedOpen = z->isVisible() && z->result() != QDialog::Accepted;
        });
        c.key(Qt::Key_F7);
        QCOMPARE(c.msgs.last(), message.isEmpty() ? QString() : c.msgs.last());
        if (!message.isEmpty())
            QVERIFY2(c.msgs.last().startsWith(message), qPrintable(c.msgs.last()));
        QCOMPARE(stayedOpen, !saved);
        QCOMPARE(c.val(u"SELECT count(*) FROM xsglz"_s), saved ? u"1"_s : u"0"_s);
        QCOMPARE(c.val(u"SELECT qk FROM ysfx"_s), owed);
        QCOMPARE(c.w->numberEdit->text(), c.number(saved ? 2 : 1));
    }

    // Printing comes first: a printer that fails leaves everything unsaved and the dialog
    // and the bill as they were; the preview button saves nothing.
    void printFailureAndPreview()
    {
        Counter c;
        c.db.exec(u"UPDATE danwei SET dy='并口小票'"_s);
        QTemporaryDir dir;
        qputenv("ODV_RECEIPT_DEVICE", dir.filePath(u"no/such/port"_s).toLocal8Bit());
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        const QString before = SalesFx::snapshot(c.db);
        bool open = false;
        c.modal.drivers.push_back([&](QDialog *d) {
            auto *z = static_cast<CheckoutDialog *>(d);
            z->paidInFullButton->click();
            c.modal.drivers.push_front([](QDialog *preview) { QCOMPARE(preview->objectName(), u"TFdyPreview1"_s); });
            z->previewButton->click();
            QVERIFY(z->isVisible());
            z->confirmButton->click();
            open = z->isVisible() && z->result() != QDialog::Accepted;
        });
        c.key(Qt::Key_F7);
        qunsetenv("ODV_RECEIPT_DEVICE");
        QVERIFY(open);
        QCOMPARE(c.modal.opened, (QStringList{u"TFzhaoling1"_s, u"TFdyPreview1"_s}));
        QCOMPARE(c.msgs.shown.size(), size_t(1));
        QCOMPARE(c.msgs.shown[0].kind, Msg::Error);
        QCOMPARE(SalesFx::snapshot(c.db), before);
        QCOMPARE(c.w->numberEdit->text(), c.number(1));
        QCOMPARE(c.gridRows(), 1);
    }

    // A failure in the posting itself: nothing written, the bill still on screen.
    void postingFailureKeepsTheBill()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        c.scan(u"6902"_s);
        c.db.failOn(u"boom"_s, u"BEFORE UPDATE ON sp"_s, u"disk full"_s, u"new.txm='6902'"_s);
        const QString before = SalesFx::snapshot(c.db);
        c.checkout(u"100"_s);
        c.key(Qt::Key_F7);
        QCOMPARE(c.msgs.shown.size(), size_t(1));
        QVERIFY(c.msgs.last().contains(u"disk full"_s));
        QCOMPARE(SalesFx::snapshot(c.db), before);
        QCOMPARE(c.w->numberEdit->text(), c.number(1));
        QCOMPARE(c.gridRows(), 2);
        QCOMPARE(c.w->amountTotalEdit->text(), u"62.3"_s);
        // Mended, the same bill goes through.
        c.db.stopFailing(u"boom"_s);
        c.checkout(u"100"_s);
        c.key(Qt::Key_F7);
        QCOMPARE(c.val(u"SELECT count(*) FROM xsfx"_s), u"2"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
    }

    // The goods picker beside the window: Enter on an empty code opens it after the member
    // checks; each goods chosen there becomes a line priced for the member; it closes with
    // the window.
    void goodsPickerBeside()
    {
        Counter c;
        c.w->cardEdit->setText(u"8002"_s);               // blocked: no picker
        c.w->goodsButton->click();
        QCOMPARE(c.msgs.last(), u"该会员卡不可用！"_s);
        QVERIFY(!counterGoodsPicker);
        c.w->cardEdit->setText(u"8001"_s);
        c.w->codeEdit->setFocus();
        c.key(Qt::Key_Return);
        QTRY_VERIFY(counterGoodsPicker);
        QVERIFY(counterGoodsPicker->isVisible());
        QVERIFY(c.db.dm()->goods->locate(u"txm"_s, u"6903"_s));
        counterGoodsPicker->xuan->click();
        QVERIFY(c.db.dm()->goods->locate(u"txm"_s, u"6902"_s));
        counterGoodsPicker->xuan->click();
        QCOMPARE(c.gridRows(), 2);
        QCOMPARE(c.w->amountTotalEdit->text(), u"59"_s);          // 10 x 0.9 + 50 (not discountable)
        QCOMPARE(c.w->billPointsEdit->text(), u"59"_s);
        QCOMPARE(c.val(u"SELECT group_concat(dh||bj||txm||'@'||jg, ',') FROM xsglc"_s),
                 c.number(1) + u"dz6903@9.0,"_s + c.number(1) + u"dz6902@50.0"_s);
        QTest::keyClick(c.w, Qt::Key_Escape);
        QTRY_VERIFY(!counterGoodsPicker);
        QCOMPARE(c.val(u"SELECT count(*) FROM xsglc"_s), u"0"_s);
    }

    // Changing the member reprices every line and its points.
    void memberChangeReprices()
    {
        Counter c;
        c.scan(u"6901"_s);
        c.scan(u"6903"_s);
        QCOMPARE(c.w->amountTotalEdit->text(), u"22.3"_s);
        QCOMPARE(c.w->billPointsEdit->text(), u"0"_s);
        c.w->cardEdit->setFocus();
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type(u"8001"_s);
        QCOMPARE(c.w->amountTotalEdit->text(), u"20.07"_s);     // 11.07 + 9
        QCOMPARE(c.w->billPointsEdit->text(), u"20.07"_s);
        c.db.exec(u"INSERT INTO kh (bm,mc,dj,zk,zjf,ztbj) VALUES ('8003','王六','银卡',0.95,0,'可用')"_s);
        c.key(Qt::Key_Backspace);
        c.type(u"3"_s);
        QCOMPARE(c.w->memberNameEdit->text(), u"王六"_s);
        QCOMPARE(c.w->amountTotalEdit->text(), u"21.18"_s);     // 11.68 + 9.5
        QCOMPARE(c.val(u"SELECT group_concat(jg, ',') FROM xsglc"_s), u"11.68,9.5"_s);
    }

    // What the cashier may not do, each refused with its message and nothing written.
    void refusals_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("blocked card") << u"blocked"_s << u"该会员卡不可用！"_s;
        QTest::newRow("unknown card") << u"unknown card"_s << u"会员不可为空！"_s;
        QTest::newRow("no salesperson") << u"no salesperson"_s << u"业务员不可为空！"_s;
        QTest::newRow("empty bill") << u"empty"_s << u"明细不可为空！"_s;
        QTest::newRow("unknown code") << u"unknown code"_s << u"商品不可为空！"_s;
        QTest::newRow("quote in a code") << u"quote code"_s << u"商品不可为空！"_s;
        QTest::newRow("nothing to delete") << u"delete"_s << u"没有明细可删除！"_s;
        QTest::newRow("nothing to change") << u"change"_s << u"没有明细可修改！"_s;
        QTest::newRow("quantity 0") << u"zero"_s << u"数量不可为0！"_s;
        QTest::newRow("quantity not a number") << u"nan"_s << u"“1.2.3”不是有效的数字！"_s;
    }
    void refusals()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        Counter c;
        const QString before = SalesFx::snapshot(c.db);
        if (step == u"blocked"_s || step == u"unknown card"_s) {
            c.w->cardEdit->setText(step == u"blocked"_s ? u"8002"_s : u"x'1"_s);
            c.w->codeEdit->setFocus();
            QCOMPARE(c.focus(), c.w->cardEdit);
            c.w->salespersonEdit->setText(u"王五"_s);
            c.key(Qt::Key_F8);
        } else if (step == u"no salesperson"_s) {
            c.scan(u"6901"_s);
            c.key(Qt::Key_F7);
            QCOMPARE(c.focus(), c.w->salespersonEdit);
        } else if (step == u"empty"_s) {
            c.w->salespersonEdit->setText(u"王五"_s);
            c.key(Qt::Key_F7);
        } else if (step == u"unknown code"_s || step == u"quote code"_s) {
            c.scan(step == u"unknown code"_s ? u"0000"_s : u"69'01"_s);
            QCOMPARE(c.focus(), c.w->codeEdit);
        } else if (step == u"delete"_s) {
            c.key(Qt::Key_F10);
        } else if (step == u"change"_s) {
            c.key(Qt::Key_F12);
        } else if (step == u"zero"_s || step == u"nan"_s) {
            c.scan(u"6901"_s);
            const QString withLine = SalesFx::snapshot(c.db);
            c.modal.drivers.push_back([step](QDialog *d) {
                auto *x = static_cast<BillLineDialog *>(d);
                if (step == u"zero"_s) {
                    x->quantityEdit->selectAll();
                    QTest::keyClicks(x->quantityEdit, u"0"_s);
                } else {
                    x->quantityEdit->setText(u"1.2.3"_s);   // pasted
                }
                QTest::keyClick(x->quantityEdit, Qt::Key_Return);
                QVERIFY(x->isVisible());
                QCOMPARE(x->focusWidget(), x->quantityEdit);
            });
            c.key(Qt::Key_F11);
            QCOMPARE(SalesFx::snapshot(c.db), withLine);
            QCOMPARE(c.msgs.last(), message);
            return;
        }
        QCOMPARE(c.msgs.last(), message);
        if (step != u"no salesperson"_s && !step.contains(u"code"_s))
            QCOMPARE(SalesFx::snapshot(c.db), before);
        QCOMPARE(c.val(u"SELECT count(*) FROM xsglz"_s), u"0"_s);
    }

    // The price dialog may set a quantity of 0 typed there; the quantity dialog may not.
    void priceDialogKeepsAZeroQuantity()
    {
        Counter c;
        c.scan(u"6901"_s);
        c.modal.drivers.push_back([](QDialog *d) {
            auto *x = static_cast<BillLineDialog *>(d);
            QCOMPARE(x->windowTitle(), u"修改销售单价"_s);
            QCOMPARE(x->focusWidget(), x->priceEdit);
            x->quantityEdit->setText(u"0"_s);
            x->priceEdit->selectAll();
            QTest::keyClicks(x->priceEdit, u"9.999"_s);
            QTest::keyClick(x->priceEdit, Qt::Key_Return);
        });
        c.key(Qt::Key_F12);
        QCOMPARE(c.val(u"SELECT sl||'|'||jg||'|'||je||'|'||cbje||'|'||bcjf FROM xsglc"_s), u"0.0|10.0|0.0|0.0|0.0"_s);
        QCOMPARE(c.w->quantityTotalEdit->text(), u"0"_s);
    }

    // Amounts never wrap nor change when saved: a second line of 888.8 x 600000000 would
    // take the bill past the amounts' range (what a REAL keeps exactly). It is
    // refused with a message before anything is written; so is a quantity or a payment
    // typed beyond the range. The bill as it stands checks out as a sale.
    void amountsBeyondTheRangeAreRefused()
    {
        Counter c;
        c.db.exec(u"UPDATE sp SET xj=888.8 WHERE txm='6902'"_s);
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6902"_s);
        c.scan(u"6902"_s);
        c.w->bill().lines().first();
        c.lineDialog(u"600000000"_s);
        c.key(Qt::Key_F11);
        QCOMPARE(c.w->amountTotalEdit->text(), u"533280000888.8"_s);
        QVERIFY(c.msgs.shown.empty());

        const QString before = SalesFx::snapshot(c.db);
        for (const QString &typed : {u"600000000"_s, u"549755813888.0001"_s}) {
            c.w->bill().lines().last();
            bool stayed = false;
            c.modal.drivers.push_back([&](QDialog *d) {
                auto *x = static_cast<BillLineDialog *>(d);
                x->quantityEdit->selectAll();
                QTest::keyClicks(x->quantityEdit, typed);
                QTest::keyClick(x->quantityEdit, Qt::Key_Return);
                stayed = x->isVisible() && x->focusWidget() == x->quantityEdit;
            });
            c.key(Qt::Key_F11);
            QVERIFY2(stayed, qPrintable(typed));
        }
        QCOMPARE(c.msgs.texts(), (QStringList{u"数量或单价过大，金额超出允许的范围，请重新输入！"_s, Decimal::rangeMessage()}));
        QCOMPARE(SalesFx::snapshot(c.db), before);
        QCOMPARE(c.w->amountTotalEdit->text(), u"533280000888.8"_s);

        c.msgs.clear();
        c.modal.drivers.push_back([](QDialog *d) {
            auto *z = static_cast<CheckoutDialog *>(d);
            z->printCheck->setChecked(false);
            z->paidEdit->selectAll();
            QTest::keyClicks(z->paidEdit, u"99999999999999999"_s);
            QTest::keyClick(z->paidEdit, Qt::Key_Return);
            QVERIFY(z->isVisible());
            z->paidInFullButton->click();   // 付清
            z->confirmButton->click();
        });
        c.key(Qt::Key_F7);
        QCOMPARE(c.msgs.texts(), QStringList{Decimal::rangeMessage()});
        QCOMPARE(c.val(u"SELECT count(*) FROM xsglz WHERE hjje>533280000000"_s), u"1"_s);
        QCOMPARE(c.val(u"SELECT max(hjje) FROM xsglz"_s), u"533280000888.8"_s);   // as it was, to the last decimal
        QCOMPARE(c.val(u"SELECT count(*) FROM xsfx WHERE je>0"_s), u"2"_s);
        QCOMPARE(c.val(u"SELECT zxf>533280000000 FROM kh WHERE bm='0'"_s), u"1"_s);
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
    }

    // Qt's own texts are in Chinese: the counter's questions are answered with 确定 / 取消
    // and 是 / 否, as their texts (［是］ / ［否］) say.
    void questionBoxesSpeakChinese()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6901"_s);
        QStringList seen;
        Msg::setHook({});   // real boxes from here on
        answerRealBox(seen, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel);
        c.key(Qt::Key_F10);                    // 确定要删除此明细么？
        QCOMPARE(seen, (QStringList{u"确定"_s, u"取消"_s}));
        QCOMPARE(c.gridRows(), 1);             // cancelled: the line stays

        seen.clear();
        c.modal.drivers.push_back([&seen](QDialog *d) {
            auto *z = static_cast<CheckoutDialog *>(d);
            z->printCheck->setChecked(false);
            z->paidEdit->selectAll();
            QTest::keyClicks(z->paidEdit, u"10"_s);
            answerRealBox(seen, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No);
            z->confirmButton->click();               // paid short: 是 pays again, 否 owes
        });
        c.key(Qt::Key_F7);
        c.msgs.install();
        QCOMPARE(seen, (QStringList{u"是"_s, u"否"_s}));
        QCOMPARE(c.val(u"SELECT qk FROM ysfx"_s), u"2.3"_s);
    }

    // The walk-in card "0" is selected when the cashier arrives at the card field, so the
    // card typed replaces it: after Enter from the salesperson, and on the next bill.
    void cardTypedReplacesTheWalkInZero()
    {
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        QCOMPARE(c.focus(), c.w->salespersonEdit);
        c.key(Qt::Key_Return);
        QCOMPARE(c.focus(), c.w->cardEdit);
        c.type(u"8001"_s);
        QCOMPARE(c.w->cardEdit->text(), u"8001"_s);
        QCOMPARE(c.w->memberNameEdit->text(), u"张三"_s);
        c.key(Qt::Key_Return);
        QCOMPARE(c.focus(), c.w->codeEdit);
        c.scan(u"6901"_s);
        c.checkout(u"20"_s);
        c.key(Qt::Key_F7);
        QCOMPARE(c.w->numberEdit->text(), c.number(2));
        QCOMPARE(c.focus(), c.w->cardEdit);
        QCOMPARE(c.w->cardEdit->text(), u"0"_s);
        c.type(u"8001"_s);
        QCOMPARE(c.w->cardEdit->text(), u"8001"_s);
        c.key(Qt::Key_Return);
        QCOMPARE(c.focus(), c.w->codeEdit);
        QVERIFY(c.msgs.shown.empty());
    }

    // Backspace empties a number field to "0"; what is typed next replaces that "0", so a
    // return typed as -2 is -2 (not a sale of 2, nor "02"). One helper serves every
    // number field; the counter's three kinds are checked here.
    void typedOverTheEmptiedZero_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quantity -2") << u"quantity"_s << u"-2"_s << u"-2"_s;
        QTest::newRow("quantity 2") << u"quantity"_s << u"2"_s << u"2"_s;
        QTest::newRow("quantity 0.5") << u"quantity"_s << u"0.5"_s << u"0.5"_s;
        QTest::newRow("price takes no minus") << u"price"_s << u"-2"_s << u"2"_s;
        QTest::newRow("price 3.5") << u"price"_s << u"3.5"_s << u"3.5"_s;
        QTest::newRow("payment -5") << u"payment"_s << u"-5"_s << u"-5"_s;
        QTest::newRow("payment 20") << u"payment"_s << u"20"_s << u"20"_s;
    }
    void typedOverTheEmptiedZero()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Counter c;
        c.w->salespersonEdit->setText(u"王五"_s);
        c.scan(u"6902"_s);
        QString seen;
        auto type = [&](QLineEdit *e) {
            QTest::keyClick(e, Qt::Key_End);
            while (!e->text().isEmpty() && e->text() != u"0"_s)
                QTest::keyClick(e, Qt::Key_Backspace);
            QCOMPARE(e->text(), u"0"_s);
            QTest::keyClicks(e, typed);
            seen = e->text();
        };
        if (field == u"payment"_s) {
            c.modal.drivers.push_back([&](QDialog *d) {
                auto *z = static_cast<CheckoutDialog *>(d);
                type(z->paidEdit);
                z->backButton->click();
            });
            c.key(Qt::Key_F7);
            QCOMPARE(seen, shown);
            return;
        }
        c.modal.drivers.push_back([&](QDialog *d) {
            auto *x = static_cast<BillLineDialog *>(d);
            QLineEdit *e = field == u"quantity"_s ? x->quantityEdit : x->priceEdit;
            QCOMPARE(x->focusWidget(), e);
            type(e);
            QTest::keyClick(e, Qt::Key_Return);
        });
        c.key(field == u"quantity"_s ? Qt::Key_F11 : Qt::Key_F12);
        QCOMPARE(seen, shown);
        QCOMPARE(c.val(u"SELECT %1 FROM xsglc"_s.arg(field == u"quantity"_s ? u"sl"_s : u"jg"_s)), shown);
    }
};

ODV_TEST(CounterTest)
#include "tst_counter.moc"
