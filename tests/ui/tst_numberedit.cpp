#include "TestMain.h"
#include "ui/NumberEdit.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// The kinds of number edit the windows use, by how they are attached.
QLineEdit *numberEdit(QWidget *host, const QString &kind)
{
    auto *e = new QLineEdit(host);
    if (kind == u"amount")             // an entry dialog's number: "0", no minus
        NumberEdit::attach(e);
    else if (kind == u"signed")        // a quantity that may be a return, the payment
        NumberEdit::attach(e, true);
    else if (kind == u"money")         // a debt or repayment amount: "0.00"
        NumberEdit::attach(e, true, u"0.00"_s);
    else if (kind == u"rate")          // a member level's rate: "1"
        NumberEdit::attach(e, false, u"1"_s);
    else if (kind == u"birthday") {    // a birthday's month or day: nothing filled in
        e->setMaxLength(2);
        NumberEdit::attach(e, false, QString());
    }
    return e;
}

// Keys as the operator presses them: "<" is Backspace, "{" Home, "}" End, "D" Delete,
// anything else the character's own key.
void press(QLineEdit *e, const QString &keys)
{
    for (QChar c : keys) {
        switch (c.unicode()) {
        case u'<': QTest::keyClick(e, Qt::Key_Backspace); break;
        case u'{': QTest::keyClick(e, Qt::Key_Home); break;
        case u'}': QTest::keyClick(e, Qt::Key_End); break;
        case u'D': QTest::keyClick(e, Qt::Key_Delete); break;
        default: QTest::keyClick(e, char(c.unicode())); break;
        }
    }
}
} // namespace

class NumberEditTest : public QObject {
    Q_OBJECT
private slots:
    // One table per kind of field, driven by keys on an edit that has the focus. "start"
    // is what the window put in ("" empties it); the edit shows "shown" afterwards, and
    // "placeholder" tells whether that is the emptied edit's text (greyed, replaced by the
    // next key) rather than what was typed.
    void keys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("placeholder");
        auto row = [](const char *name, const char *kind, const char16_t *start, const char16_t *keys,
                      const char16_t *shown, bool placeholder) {
            QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromUtf16(start) << QString::fromUtf16(keys)
                                << QString::fromUtf16(shown) << placeholder;
        };
        row("amount: emptied shows 0 at once", "amount", u"", u"", u"0", true);
        row("amount: 5", "amount", u"", u"5", u"5", false);
        row("amount: 0 2", "amount", u"", u"02", u"02", false);
        row("amount: 0 . 5", "amount", u"", u"0.5", u"0.5", false);
        row("amount: . 5", "amount", u"", u".5", u"0.5", false);
        row("amount: 0 0", "amount", u"", u"00", u"00", false);
        row("amount: no minus", "amount", u"", u"-2", u"2", false);
        row("amount: letters swallowed", "amount", u"", u"a", u"0", true);
        row("amount: second point refused", "amount", u"", u"1.2.3", u"1.23", false);
        row("amount: Backspace on the 0", "amount", u"", u"<D", u"0", true);
        row("amount: 5 Backspace", "amount", u"", u"5<", u"0", true);
        row("amount: typed 0 stays", "amount", u"", u"05<2", u"02", false);
        row("amount: Home keeps the 0", "amount", u"", u"{7", u"7", false);
        row("amount: the window's 0", "amount", u"0", u"7", u"7", false);
        row("amount: the window's 12", "amount", u"12", u"3", u"123", false);
        row("amount: 12 emptied", "amount", u"12", u"}<<", u"0", true);
        row("signed: - 2", "signed", u"", u"-2", u"-2", false);
        row("signed: - 2 Backspace", "signed", u"", u"-2<", u"-", false);
        row("signed: - 2 Backspace Backspace", "signed", u"", u"-2<<", u"0", true);
        row("signed: - 0 . 5", "signed", u"", u"-0.5", u"-0.5", false);
        row("signed: minus only in front", "signed", u"", u"2-", u"2", false);
        row("signed: minus before a typed 0", "signed", u"", u"0{-", u"-0", false);
        row("money: emptied shows 0.00", "money", u"", u"", u"0.00", true);
        row("money: 3", "money", u"", u"3", u"3", false);
        row("money: 3 Backspace", "money", u"", u"3<", u"0.00", true);
        row("money: the window's 0", "money", u"0", u"5", u"5", false);
        row("money: - 5", "money", u"", u"-5", u"-5", false);
        row("rate: emptied shows 1", "rate", u"", u"", u"1", true);
        row("rate: 0 . 8", "rate", u"", u"0.8", u"0.8", false);
        row("rate: 8 replaces the 1", "rate", u"", u"8", u"8", false);
        row("birthday: stays empty", "birthday", u"", u"", u"", false);
        row("birthday: 0 2", "birthday", u"", u"02", u"02", false);
        row("birthday: 0 9", "birthday", u"", u"09", u"09", false);
        row("birthday: 0", "birthday", u"", u"0", u"0", false);
        row("birthday: two digits at most", "birthday", u"", u"123", u"12", false);
        row("birthday: 1 Backspace", "birthday", u"", u"1<", u"", false);
        row("birthday: the day filled in", "birthday", u"17", u"}<0", u"10", false);
    }
    void keys()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(bool, placeholder);
        QWidget host;
        QLineEdit *e = numberEdit(&host, kind);
        auto *other = new QLineEdit(&host);
        other->move(0, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        e->setFocus();
        QVERIFY(e->hasFocus());
        e->setText(start);
        press(e, keys);
        QVERIFY(e->hasFocus());
        QCOMPARE(e->text(), shown);
        QCOMPARE(NumberEdit::isPlaceholder(e), placeholder);
        const QPalette p = e->palette();
        QCOMPARE(p.color(QPalette::Text) == p.color(QPalette::PlaceholderText), placeholder);
        // Leaving the edit changes nothing.
        other->setFocus();
        QCOMPARE(e->text(), shown);
    }

    // What a window sees while the operator types: the "0" of an emptied edit as soon as
    // the key emptied it, never an empty text after it.
    void windowSeesTheZeroAtOnce()
    {
        QWidget host;
        QLineEdit *e = numberEdit(&host, u"signed"_s);
        QStringList seen;
        QObject::connect(e, &QLineEdit::textChanged, &host, [&] { seen << e->text(); });
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        e->setFocus();
        press(e, u"-2<<5"_s);
        QVERIFY2(!seen.contains(QString()), qPrintable(seen.join(u'|')));
        QCOMPARE(seen.mid(0, 4), (QStringList{u"-"_s, u"-2"_s, u"-"_s, u"0"_s}));
        QCOMPARE(seen.last(), u"5"_s);
    }

    // A dialog fills its edits with their signals blocked (the line dialog, so that the
    // amount is not computed twice): what it put over the "0" is a value, not a
    // placeholder.
    void valueFilledWithSignalsBlocked()
    {
        QWidget host;
        QLineEdit *e = numberEdit(&host, u"amount"_s);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(NumberEdit::isPlaceholder(e));
        e->blockSignals(true);
        e->setText(u"12.5"_s);
        e->blockSignals(false);
        e->setFocus();
        press(e, u"}0"_s);
        QCOMPARE(e->text(), u"12.50"_s);
        QVERIFY(!NumberEdit::isPlaceholder(e));
    }
};

ODV_TEST(NumberEditTest)
#include "tst_numberedit.moc"
