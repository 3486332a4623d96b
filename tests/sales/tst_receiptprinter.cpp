/*
 * Drives the shop-information dialog and the counter window to check the receipt printer's two
 * switches. The dialog stores the cutter and drawer flags in danwei. A checkout writes its receipt
 * bytes to the file named by ODV_RECEIPT_DEVICE, and the tests read that file back. Each test runs
 * on its own TestDb. MsgSpy records message boxes and supplies their answers, and the lambdas
 * pushed onto modal.drivers receive the checkout dialog opened by F7. The environment variable is
 * set before MainWindow is built and unset after the F7 keypress, so only that checkout's output
 * goes to the temporary file.
 */
#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "admin/ShopInfoDialog.h"
#include "app/MainWindow.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "sales/CounterWindow.h"
#include "sales/CheckoutDialog.h"
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Both sequences are matched whole: checkoutBytes counts how often each appears in the device
// output and checks whether the output ends with it.
const QByteArray Cut = QByteArray::fromHex("1d564200");
const QByteArray Kick = QByteArray::fromHex("1b700019fa");

// Gives an empty array when the file cannot be opened, so a checkout that never wrote the device
// fails the tail check rather than stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The receipt printer's cutter and cash drawer, as the shop turns them on in 店铺信息, read
// back from the bytes that reach the device.
class ReceiptPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void shopInformationKeepsBothBoxes()
    {
        TestDb db;
        MsgSpy msgs;
        // Reads both flags as one "cutter/drawer" string, for example "1/0" when only the cutter
        // is on.
        auto stored = [&] { return db.scalar(u"SELECT qiezhi||'/'||qianxiang FROM danwei"_s).toString(); };
        QCOMPARE(stored(), u"0/0"_s);   // off in a new file
        {
            ShopInfoDialog w;
            w.show();
            QCOMPARE(w.cutPaperCheck->text(), u"打印后切纸"_s);
            QCOMPARE(w.openDrawerCheck->text(), u"现金收款后开钱箱"_s);
            QVERIFY(!w.cutPaperCheck->isChecked());
            QVERIFY(!w.openDrawerCheck->isChecked());
            w.cutPaperCheck->setChecked(true);
            w.openDrawerCheck->setChecked(true);
            w.saveButton->click();
            // Saving must accept the dialog; the scope then ends it, so the dialog below shows
            // only what was loaded back from danwei.
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QCOMPARE(stored(), u"1/1"_s);
        ShopInfoDialog again;
        again.show();
        QVERIFY(again.cutPaperCheck->isChecked());
        QVERIFY(again.openDrawerCheck->isChecked());
        // Turning off only the cutter must leave the drawer flag stored, giving "0/1".
        again.cutPaperCheck->setChecked(false);
        again.saveButton->click();
        QCOMPARE(stored(), u"0/1"_s);
        // None of the saves may raise a message box.
        QVERIFY(msgs.shown.empty());
    }

    void checkoutBytes_data()
    {
        QTest::addColumn<QString>("print");   // the shop's print mode
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<QString>("paid");    // "full", or what is typed
        QTest::addColumn<bool>("receipt");    // a text receipt is there
        QTest::addColumn<QByteArray>("tail"); // how the bytes end
        // With both switches off the output ends with the receipt's last line break and contains
        // neither sequence.
        QTest::newRow("both off") << u"并口小票"_s << false << false << u"full"_s << true << QByteArray("\r\n");
        QTest::newRow("cut") << u"并口小票"_s << true << false << u"full"_s << true << Cut;
        QTest::newRow("cut, then the drawer") << u"并口小票"_s << true << true << u"full"_s << true << Cut + Kick;
        // Typing 0 pays nothing, so no cash is taken and the drawer sequence is absent even with
        // its flag on, while the cut still follows the receipt.
        QTest::newRow("on credit: no cash, no drawer") << u"并口小票"_s << true << true << u"0"_s << true << Cut;
        // With printing off nothing comes before the drawer sequence, and no cut is sent even with
        // the cutter flag on, as the count check below requires.
        QTest::newRow("drawer without a receipt") << u"不打印"_s << true << true << u"full"_s << false << Kick;
    }
    void checkoutBytes()
    {
        QFETCH(QString, print);
        QFETCH(bool, cut);
        QFETCH(bool, drawer);
        QFETCH(QString, paid);
        QFETCH(bool, receipt);
        QFETCH(QByteArray, tail);

        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        SalesFx::seed(db);
        // Sql::q quotes the print mode text; the two bools go in as 0 or 1.
        db.exec(u"UPDATE danwei SET mcdy='示例家纺店', dy=%1, qiezhi=%2, qianxiang=%3"_s.arg(Sql::q(print))
                    .arg(int(cut))
                    .arg(int(drawer)));
        // Reopens the operators dataset on the administrator's row only, before the main window is
        // built.
        db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(QString::fromUtf16(Schema::AdminName)));
        QTemporaryDir dir;
        const QString device = dir.filePath(u"lp0"_s);
        // Set before MainWindow exists so the receipt bytes land in lp0 inside the temporary
        // directory, where readAll reads them back.
        qputenv("ODV_RECEIPT_DEVICE", device.toLocal8Bit());
        MainWindow main;
        main.show();
        // Triggering the action must set counterWindow, which the test then drives directly.
        main.salesCounterAction->trigger();
        CounterWindow *w = counterWindow;
        QVERIFY(w);
        w->salespersonEdit->setText(u"王五"_s);
        w->codeEdit->setFocus();
        QTest::keyClicks(w->codeEdit, u"6901"_s);
        // Keying 6901 and Return adds one line, so the checkout below settles a one-line bill.
        QTest::keyClick(w->codeEdit, Qt::Key_Return);

        if (paid != u"full"_s)
            msgs.answers.push_back(QMessageBox::No);   // paid short: the customer owes it
        // Runs on the dialog F7 opens: it must be a CheckoutDialog with printing ticked, and it
        // either pays the full amount or types the row's amount over the selected field before
        // confirming.
        modal.drivers.push_back([&](QDialog *d) {
            auto *z = qobject_cast<CheckoutDialog *>(d);
            QVERIFY(z);
            QVERIFY(z->printCheck->isChecked());
            if (paid == u"full"_s) {
                z->paidInFullButton->click();
            } else {
                z->paidEdit->selectAll();
                QTest::keyClicks(z->paidEdit, paid);
            }
            z->confirmButton->click();
        });
        QTest::keyClick(w, Qt::Key_F7);
        qunsetenv("ODV_RECEIPT_DEVICE");
        // Exactly one bill header is saved, whichever way it was paid.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglz"_s).toInt(), 1);

        const QByteArray bytes = readAll(device);
        QVERIFY2(bytes.endsWith(tail), bytes.right(12).toHex().constData());
        QCOMPARE(bytes.contains(u"单号："_s.toUtf8()), false);   // GBK, not UTF-8
        QCOMPARE(bytes.startsWith(QByteArray::fromHex("20")), receipt);   // the centred shop name
        // A cut is sent only after a printed receipt, and at most once.
        QCOMPARE(bytes.count(Cut), qsizetype(receipt && cut ? 1 : 0));
        // The drawer opens only on full payment, whatever the print mode.
        QCOMPARE(bytes.count(Kick), qsizetype(drawer && paid == u"full"_s ? 1 : 0));
        if (counterWindow)
            counterWindow->close();
    }

    // A drawer that does not answer is told, and the sale stays saved.
    void drawerFailureKeepsTheSale()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        SalesFx::seed(db);
        // Printing off and drawer on, so the only device write is the drawer's.
        db.exec(u"UPDATE danwei SET dy='不打印', qianxiang=1"_s);
        db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(QString::fromUtf16(Schema::AdminName)));
        QTemporaryDir dir;
        // The path lies under a directory that does not exist, so the device cannot be opened.
        qputenv("ODV_RECEIPT_DEVICE", dir.filePath(u"no/such/port"_s).toLocal8Bit());
        MainWindow main;
        main.show();
        main.salesCounterAction->trigger();
        CounterWindow *w = counterWindow;
        w->salespersonEdit->setText(u"王五"_s);
        w->codeEdit->setFocus();
        QTest::keyClicks(w->codeEdit, u"6901"_s);
        QTest::keyClick(w->codeEdit, Qt::Key_Return);
        modal.drivers.push_back([](QDialog *d) {
            auto *z = static_cast<CheckoutDialog *>(d);
            z->paidInFullButton->click();
            z->confirmButton->click();
            // The dialog still accepts even though the drawer fails afterwards.
            QCOMPARE(z->result(), int(QDialog::Accepted));
        });
        QTest::keyClick(w, Qt::Key_F7);
        qunsetenv("ODV_RECEIPT_DEVICE");
        // The bill is settled despite the drawer failure.
        QCOMPARE(db.scalar(u"SELECT shbj FROM xsglz"_s).toString(), u"已审核"_s);
        // Exactly one message is shown, a warning, and its text starts with the drawer notice.
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown[0].kind, Msg::Warning);
        QVERIFY2(msgs.last().startsWith(u"钱箱没有打开"_s), qPrintable(msgs.last()));
        if (counterWindow)
            counterWindow->close();
    }
};

ODV_TEST(ReceiptPrinterTest)
#include "tst_receiptprinter.moc"
