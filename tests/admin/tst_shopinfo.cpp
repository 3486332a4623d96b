/*
 * Tests the shop-information dialog against a test database. The dialog loads the single danwei
 * row into twelve line edits and a print-mode radio group, and writes them back when save is
 * clicked. It refuses a blank shop name or print title, and after each close the main window
 * rebuilds its caption from the stored name. Each test makes its own TestDb, and MsgSpy records
 * message boxes so no test blocks on one. The columns list and box() tie each danwei column to the
 * edit with the matching number.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "admin/ShopInfoDialog.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
// The order matters: columns[i] is the column behind the edit named Edit(i+1), and the save check
// walks both with one index.
const QStringList columns = {u"mczc"_s, u"mcdy"_s, u"lxr"_s, u"dh"_s, u"cz"_s, u"dz"_s,
                             u"bz1"_s, u"bz2"_s, u"dybz1"_s, u"dybz2"_s, u"dybz3"_s, u"dybz4"_s};

// Finds edits by object name, so the dialog must keep the Edit1 to Edit12 names; a missing name
// gives null and the test crashes rather than failing.
QLineEdit *box(ShopInfoDialog &w, int i) { return w.findChild<QLineEdit *>(u"Edit%1"_s.arg(i)); }
// The expected main-window title. The full-width space and brackets must match the window's text
// exactly.
QString caption(const QString &shop) { return u"Ordavin软件家纺床品版V2014　［使用单位："_s + shop + u"］"_s; }
} // namespace

class ShopInfoTest : public QObject {
    Q_OBJECT
private slots:
    void loadsAndSavesEveryBox()
    {
        TestDb db;
        // Sets non-default values before the dialog is built, so the checks below prove the dialog
        // reads them from the row.
        db.exec(u"UPDATE danwei SET dh='0571-1', dy='USB口小票2'"_s);
        MsgSpy msgs;
        ShopInfoDialog w;
        w.show();
        // Focus assertions only hold in the active window.
        QApplication::setActiveWindow(&w);
        QCOMPARE(w.windowTitle(), u"填写店铺信息"_s);
        QCOMPARE(w.shopNameEdit->text(), u"示例家纺店"_s);
        QCOMPARE(w.phoneEdit->text(), u"0571-1"_s);
        QCOMPARE(w.billFooter1Edit->text(), u"谢谢惠顾，欢迎再来！"_s);
        QVERIFY(w.usbReceipt2Radio->isChecked());
        QCOMPARE(QApplication::focusWidget(), w.shopNameEdit);

        // Enter walks the footers line by line: Edit9, Edit11, Edit10, Edit12.
        w.billFooter1Edit->setFocus();
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.receiptFooter1Edit);
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.billFooter2Edit);

        for (int i = 1; i <= 12; ++i)
            box(w, i)->setText(u" 值'%1 "_s.arg(i));
        w.billRadio->setChecked(true);
        w.saveButton->click();
        QVERIFY(msgs.shown.empty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Saving updates the existing row; a second row here would mean an insert.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM danwei"_s).toInt(), 1);
        for (int i = 0; i < 12; ++i)   // stored as typed
            QCOMPARE(db.scalar(u"SELECT %1 FROM danwei"_s.arg(columns[i])).toString(), u" 值'%1 "_s.arg(i + 1));
        QCOMPARE(db.scalar(u"SELECT dy FROM danwei"_s).toString(), u"普通单据"_s);
    }

    // Whitespace-only counts as empty for both checks, even though saved values are not trimmed.
    // The name is checked before the title, so the second row needs a real name to reach the title
    // check.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << u"  "_s << u"抬头"_s << u"店铺名称不可为空！"_s << u"Edit1"_s;
        QTest::newRow("name alone is not enough") << u"店"_s << u"  "_s << u"打印抬头不可为空！"_s
                                                  << u"Edit2"_s;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb db;
        MsgSpy msgs;
        ShopInfoDialog w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.shopNameEdit->setText(name);
        w.printTitleEdit->setText(title);
        w.contactEdit->setText(u"不应写入"_s);
        w.saveButton->click();
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown[0].kind, Msg::Info);
        // Focus goes to the box that was refused, compared by object name.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(w.isVisible());
        // The contact text typed before the refused save must not be written.
        QCOMPARE(db.scalar(u"SELECT lxr FROM danwei"_s).toString(), QString());
    }

    // An empty stored mode selects the no-printing radio, and saving then stores that mode's value
    // instead of the empty one.
    void unknownPrintModeSavesNoPrinting()
    {
        TestDb db;
        db.exec(u"UPDATE danwei SET dy=''"_s);
        ShopInfoDialog w;
        w.show();
        QVERIFY(w.noPrintRadio->isChecked());
        QCOMPARE(w.noPrintRadio->text(), u"暂时不打印（电脑上没有打印机）"_s);
        w.saveButton->click();
        QCOMPARE(db.scalar(u"SELECT dy FROM danwei"_s).toString(), u"不打印"_s);
    }

    void everyCloseRefreshesTheCaption()
    {
        TestDb db;
        MsgSpy msgs;
        // The driver takes the queued lambdas one per modal dialog, in the order pushed, and
        // records in opened what was opened.
        ModalDriver driver;
        MainWindow main;
        QCOMPARE(main.windowTitle(), caption(u"示例家纺店"_s));

        driver.drivers.push_back([](QDialog *d) {
            auto *w = qobject_cast<ShopInfoDialog *>(d);
            // The apostrophe checks quoting both on save and in the caption.
            w->shopNameEdit->setText(u"新店 O'Neil"_s);
            w->saveButton->click();
        });
        main.shopInfoAction->trigger();
        QCOMPARE(driver.opened, QStringList{u"Fdanwei1"_s});
        QCOMPARE(main.windowTitle(), caption(u"新店 O'Neil"_s));

        // Closed without saving: the caption still follows what is stored.
        db.exec(u"UPDATE danwei SET mczc='别处改的名'"_s);
        driver.drivers.push_back([](QDialog *d) {
            auto *w = qobject_cast<ShopInfoDialog *>(d);
            w->shopNameEdit->setText(u"不保存"_s);
            // Escape closes without saving. The caption then shows the name changed directly in
            // the database, not the typed one, so the window re-reads the stored name.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        main.shopInfoAction->trigger();
        QCOMPARE(main.windowTitle(), caption(u"别处改的名"_s));
        QVERIFY(msgs.shown.empty());
    }
};

ODV_TEST(ShopInfoTest)
#include "tst_shopinfo.moc"
