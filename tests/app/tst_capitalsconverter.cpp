/*
 * Tests the window that turns a typed amount into its capitals wording. The amount edit refuses
 * keys other than digits and a single point, and the capitals box follows every change. Leaving
 * the box rewrites the amount with two decimals, and Enter reports text that is not a number.
 * openWindow returns a shown, active window; tests own it with unique_ptr, or watch it with
 * QPointer when closing is expected to delete it.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "app/CapitalsConverterWindow.h"
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

class CapitalsConverterTest : public QObject {
    Q_OBJECT

    // A shown, active window (focus moves only in an active window).
    static CapitalsConverterWindow *openWindow()
    {
        // No parent. Closing is expected to delete the window, so tests that close it keep only a
        // QPointer; a unique_ptr there would delete it a second time.
        auto *w = new CapitalsConverterWindow;
        w->show();
        w->activateWindow();
        // Only warns; a window that never activates shows up later as failed focus checks.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

private slots:
    void startsAtZero()
    {
        QPointer<CapitalsConverterWindow> w = openWindow();
        QCOMPARE(w->windowTitle(), u"人民币大小写转换"_s);
        QCOMPARE(w->amountEdit->text(), u"0.00"_s);
        QCOMPARE(w->capitalsEdit->text(), u"零"_s);
        QVERIFY(w->capitalsEdit->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), w->amountEdit);
        QTest::keyClicks(w->amountEdit, u"7"_s);   // typing replaces the zero
        QCOMPARE(w->amountEdit->text(), u"7"_s);
        QCOMPARE(w->capitalsEdit->text(), u"柒圆整"_s);
        w->cancelButton->click();
        // QTRY_VERIFY retries while processing events, so a deletion posted to the event loop is
        // still seen.
        QTRY_VERIFY(w.isNull());   // closing frees it
    }

    // Only digits and one point reach the box, and the capitals follow every key.
    void convertsWhileTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("1005") << u"1005"_s << u"1005"_s << u"壹仟零伍圆整"_s;
        // The keys 1, 2, point and 3 are accepted, the second point is dropped and 4 is appended,
        // giving 12.34.
        QTest::newRow("second point refused") << u"12.3.4"_s << u"12.34"_s << u"壹拾贰圆叁角肆分"_s;
        // A typed minus is dropped, yet a pasted one is kept (see pastedNegativeAmount), so the
        // filter acts on keystrokes only.
        QTest::newRow("letters and minus refused") << u"-a1b0"_s << u"10"_s << u"壹拾圆整"_s;
        // A leading point is accepted without a zero before it.
        QTest::newRow("point first") << u".5"_s << u".5"_s << u"伍角整"_s;
    }
    void convertsWhileTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, figures);
        QFETCH(QString, capitals);
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        // Selecting "0.00" first makes the first key replace it.
        w->amountEdit->selectAll();
        QTest::keyClicks(w->amountEdit, keys);
        QCOMPARE(w->amountEdit->text(), figures);
        QCOMPARE(w->capitalsEdit->text(), capitals);
        QVERIFY(msgs.shown.empty());
    }

    void emptyBoxIsRefusedAtOnce()
    {
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->amountEdit->selectAll();
        // The message comes as soon as the box is emptied, not only when leaving it.
        QTest::keyClick(w->amountEdit, Qt::Key_Backspace);
        QCOMPARE(msgs.texts(), QStringList{u"小写金额不可为空！"_s});
        QCOMPARE(msgs.shown.back().kind, Msg::Info);
        QCOMPARE(msgs.shown.back().title, u"提示"_s);
        QCOMPARE(QApplication::focusWidget(), w->amountEdit);
        // Leaving the empty box puts the zero back.
        QTest::keyClick(w->amountEdit, Qt::Key_Tab);
        QCOMPARE(w->amountEdit->text(), u"0.00"_s);
        QCOMPARE(w->capitalsEdit->text(), u"零"_s);
    }

    void pastedNegativeAmount()
    {
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->amountEdit->selectAll();
        // insert() skips the key filter, so the minus reaches the box and the capitals gain a
        // negative prefix.
        w->amountEdit->insert(u"-12.5"_s);   // as pasted
        QCOMPARE(w->capitalsEdit->text(), u"负壹拾贰圆伍角整"_s);
        // Leaving the box writes the amount with two decimals (half to even).
        QTest::keyClick(w->amountEdit, Qt::Key_Tab);
        QCOMPARE(w->amountEdit->text(), u"-12.50"_s);
        w->amountEdit->setFocus();
        // Half to even: 3.125 keeps the even 2 and gives 3.12; 3.135 would round to 3.14.
        w->amountEdit->setText(u"3.125"_s);
        QTest::keyClick(w->amountEdit, Qt::Key_Tab);
        QCOMPARE(w->amountEdit->text(), u"3.12"_s);
        QCOMPARE(w->capitalsEdit->text(), u"叁圆壹角贰分"_s);
        QVERIFY(msgs.shown.empty());
    }

    // Text that is no number leaves the capitals empty while typing; the convert button
    // (or Enter) says what is wrong.
    void notANumber()
    {
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->amountEdit->selectAll();
        // An unparsable amount empties the capitals silently while typing.
        w->amountEdit->insert(u"1,000"_s);
        QCOMPARE(w->capitalsEdit->text(), QString());
        QVERIFY(msgs.shown.empty());
        QTest::keyClick(w->amountEdit, Qt::Key_Return);
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown.back().title, u"警告"_s);
        QVERIFY(msgs.last().contains(u"1,000"_s));
        w->amountEdit->setText(u"8"_s);
        // Clearing first shows that keypad Enter really converted again rather than leaving stale
        // text.
        w->capitalsEdit->clear();
        QTest::keyClick(w->amountEdit, Qt::Key_Enter);
        QCOMPARE(w->capitalsEdit->text(), u"捌圆整"_s);
    }

    void escapeCloses()
    {
        QPointer<CapitalsConverterWindow> w = openWindow();
        // Escape pressed inside the edit closes the whole window.
        QTest::keyClick(w->amountEdit, Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
    }
};

ODV_TEST(CapitalsConverterTest)
#include "tst_capitalsconverter.moc"
