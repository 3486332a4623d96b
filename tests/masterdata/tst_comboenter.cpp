#include "PartiesFixture.h"
#include "TestMain.h"
#include "masterdata/MemberDialog.h"
#include "masterdata/EmployeeDialog.h"
#include <QComboBox>

using namespace Qt::StringLiterals;

// An owner fills an entry dialog by the keys: Enter from the field before an editable
// combo box arrives there with its text selected, one Enter moves on, and what is typed
// next goes to the next field (not "男收银" into the sex box).
class ComboEnterTest : public QObject {
    Q_OBJECT
private slots:
    void oneEnterMovesOn_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("text");
        QTest::newRow("member sex") << u"TFtjkh1"_s << u"mc"_s << u"xb"_s << u"yb"_s << u"男"_s;
        QTest::newRow("member birthday kind") << u"TFtjkh1"_s << u"xb"_s << u"yb"_s << u"csrq1"_s << u"未知"_s;
        QTest::newRow("employee sex") << u"TFtjyg1"_s << u"Edit1"_s << u"ComboBox1"_s << u"Edit2"_s << u"男"_s;
    }
    void oneEnterMovesOn()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, before);
        QFETCH(QString, combo);
        QFETCH(QString, after);
        QFETCH(QString, text);
        PartiesFx f;
        std::unique_ptr<QDialog> dlg;
        if (dialog == u"TFtjkh1"_s)
            dlg = std::make_unique<MemberDialog>();
        else
            dlg = std::make_unique<EmployeeDialog>();
        static_cast<EntryDialog *>(dlg.get())->setMode(EntryDialog::Mode::Add);
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        auto *from = dlg->findChild<QWidget *>(before);
        auto *box = dlg->findChild<QComboBox *>(combo);
        QVERIFY(from && box && box->isEditable());
        from->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dlg->focusWidget(), box);
        QCOMPARE(box->lineEdit()->selectedText(), text);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dlg->focusWidget()->objectName(), after);
        QTest::keyClicks(QApplication::focusWidget(), u"1990"_s);
        QCOMPARE(box->currentText(), text);
        if (auto *next = qobject_cast<QLineEdit *>(dlg->findChild<QWidget *>(after)))
            QCOMPARE(next->text(), u"1990"_s);
    }
};

ODV_TEST(ComboEnterTest)
#include "tst_comboenter.moc"
