/*
 * Tests the currency converter window: Edit1 takes the figures, and read-only Edit2 shows the
 * capitals, rewritten on each change. Windows come from openWindow already active, because the
 * focus checks need an active window. Tests that close the window watch it through a QPointer to
 * see it freed; the others own it with unique_ptr. MsgSpy captures every message box.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "app/CapitalsConverterWindow.h"
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

class Ntoc1Test : public QObject {
    Q_OBJECT

    // A shown, active window (focus moves only in an active window).
    static CapitalsConverterWindow *openWindow()
    {
        // Allocated on the heap because closing the window deletes it.
        auto *w = new CapitalsConverterWindow;
        w->show();
        w->activateWindow();
        // Only warns, so the remaining checks still run where activation does not happen.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

private slots:
    void startsAtZero()
    {
        QPointer<CapitalsConverterWindow> w = openWindow();
        QCOMPARE(w->windowTitle(), u"人民币大小写转换"_s);
        QCOMPARE(w->Edit1->text(), u"0.00"_s);
        QCOMPARE(w->Edit2->text(), u"零"_s);
        QVERIFY(w->Edit2->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), w->Edit1);
        // The initial 0.00 is replaced, not appended to.
        QTest::keyClicks(w->Edit1, u"7"_s);   // typing replaces the zero
        QCOMPARE(w->Edit1->text(), u"7"_s);
        QCOMPARE(w->Edit2->text(), u"柒圆整"_s);
        w->BitBtn2->click();
        QTRY_VERIFY(w.isNull());   // closing frees it
    }

    // Only digits and one point reach the box, and the capitals follow every key.
    void convertsWhileTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("1005") << u"1005"_s << u"1005"_s << u"壹仟零伍圆整"_s;
        // The second point is dropped, so 12.3.4 reaches the box as 12.34.
        QTest::newRow("second point refused") << u"12.3.4"_s << u"12.34"_s << u"壹拾贰圆叁角肆分"_s;
        // A typed minus is refused, unlike a pasted one.
        QTest::newRow("letters and minus refused") << u"-a1b0"_s << u"10"_s << u"壹拾圆整"_s;
        QTest::newRow("point first") << u".5"_s << u".5"_s << u"伍角整"_s;
    }
    void convertsWhileTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, figures);
        QFETCH(QString, capitals);
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->Edit1->selectAll();
        QTest::keyClicks(w->Edit1, keys);
        QCOMPARE(w->Edit1->text(), figures);
        QCOMPARE(w->Edit2->text(), capitals);
        QVERIFY(msgs.shown.empty());
    }

    void emptyBoxIsRefusedAtOnce()
    {
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->Edit1->selectAll();
        // Emptying the box raises an information message at once, and focus stays in the box.
        QTest::keyClick(w->Edit1, Qt::Key_Backspace);
        QCOMPARE(msgs.texts(), QStringList{u"小写金额不可为空！"_s});
        QCOMPARE(msgs.shown.back().kind, Msg::Info);
        QCOMPARE(msgs.shown.back().title, u"提示"_s);
        QCOMPARE(QApplication::focusWidget(), w->Edit1);
        // Leaving the empty box puts the zero back.
        QTest::keyClick(w->Edit1, Qt::Key_Tab);
        QCOMPARE(w->Edit1->text(), u"0.00"_s);
        QCOMPARE(w->Edit2->text(), u"零"_s);
    }

    void pastedNegativeAmount()
    {
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->Edit1->selectAll();
        // insert() skips the key filtering, so the minus gets through and the capitals start with
        // the negative word.
        w->Edit1->insert(u"-12.5"_s);   // as pasted
        QCOMPARE(w->Edit2->text(), u"负壹拾贰圆伍角整"_s);
        // Leaving the box writes the amount with two decimals (half to even).
        QTest::keyClick(w->Edit1, Qt::Key_Tab);
        QCOMPARE(w->Edit1->text(), u"-12.50"_s);
        w->Edit1->setFocus();
        // 3.125 becomes 3.12, because the half rounds to the even digit 2.
        w->Edit1->setText(u"3.125"_s);
        QTest::keyClick(w->Edit1, Qt::Key_Tab);
        QCOMPARE(w->Edit1->text(), u"3.12"_s);
        QCOMPARE(w->Edit2->text(), u"叁圆壹角贰分"_s);
        QVERIFY(msgs.shown.empty());
    }

    // Text that is no number leaves the capitals empty while typing; the convert button
    // (or Enter) says what is wrong.
    void notANumber()
    {
        MsgSpy msgs;
        std::unique_ptr<CapitalsConverterWindow> w(openWindow());
        w->Edit1->selectAll();
        // A comma makes the text no number: the capitals go empty and no message appears until
        // Return, which warns and quotes the text.
        w->Edit1->insert(u"1,000"_s);
        QCOMPARE(w->Edit2->text(), QString());
        QVERIFY(msgs.shown.empty());
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown.back().title, u"警告"_s);
        QVERIFY(msgs.last().contains(u"1,000"_s));
        w->Edit1->setText(u"8"_s);
        // Edit2 is cleared so that its new text can only come from the keypad Enter conversion.
        w->Edit2->clear();
        QTest::keyClick(w->Edit1, Qt::Key_Enter);
        QCOMPARE(w->Edit2->text(), u"捌圆整"_s);
    }

    void escapeCloses()
    {
        QPointer<CapitalsConverterWindow> w = openWindow();
        QTest::keyClick(w->Edit1, Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
    }
};

ODV_TEST(Ntoc1Test)
#include "tst_ntoc1.moc"
