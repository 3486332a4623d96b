/*
 * Tests the login dialog and some startup helpers against TestDb. The operator list is filled from
 * yhsz. A typed password is checked against the stored hash, or against a plain stored password
 * that is then rehashed. The tests also cover refusal messages, Enter/Escape/close handling, a
 * missing database file and the splash wait. A second class checks that a statement the engine
 * rejects inside a slot shows one error box and stops that slot. addOperator stores hashed
 * passwords with bound parameters, and choose selects an operator by its visible text.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "app/Startup.h"
#include "admin/logic/Session.h"
#include "app/LoginWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "util/AppPaths.h"
#include "util/Password.h"
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

class LoginTest : public QObject {
    Q_OBJECT

    static void addOperator(TestDb &db, const QString &name, const QString &password)
    {
        // Bound parameters let names with quotes go in unescaped; the password is stored only as
        // Password::hash.
        db.dm()->connection.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?)"_s, {name, Password::hash(password)});
    }
    static void choose(LoginWindow &w, const QString &name)
    {
        // findText gives -1 for an unknown name, which leaves nothing selected.
        w.operatorCombo->setCurrentIndex(w.operatorCombo->findText(name));
    }

private slots:
    // Resets the base folder even when missingDatabaseEndsTheStart fails before its own reset.
    void cleanup() { AppPaths::setBaseDir({}); }

    void fillsTheOperatorList()
    {
        TestDb db;
        addOperator(db, u"收银员 O'Hara"_s, u"1"_s);
        LoginWindow w;
        w.show();
        // Two entries: the fixture's administrator plus the one added. Nothing is selected at
        // first.
        QCOMPARE(w.operatorCombo->count(), 2);
        QCOMPARE(w.operatorCombo->itemText(1), u"收银员 O'Hara"_s);
        QCOMPARE(w.operatorCombo->currentIndex(), -1);
        QVERIFY(w.passwordEdit->text().isEmpty());
        QCOMPARE(w.passwordEdit->echoMode(), QLineEdit::Password);
    }

    void checksNameAndPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Comparison is exact: case counts, trailing blanks are not trimmed, and an empty stored
        // password accepts empty input.
        QTest::newRow("right") << u"Ab c"_s << u"Ab c"_s << true;
        QTest::newRow("case differs") << u"Ab c"_s << u"ab c"_s << false;
        QTest::newRow("trailing blank missing") << u"pw "_s << u"pw"_s << false;
        QTest::newRow("trailing blank typed") << u"pw "_s << u"pw "_s << true;
        QTest::newRow("empty password") << QString() << QString() << true;
        QTest::newRow("chinese") << u"密码'1"_s << u"密码'1"_s << true;
    }
    void checksNameAndPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TestDb db;
        addOperator(db, u"店员'甲"_s, stored);
        MsgSpy msgs;
        LoginWindow w;
        w.show();
        choose(w, u"店员'甲"_s);
        w.passwordEdit->setText(typed);
        w.passwordEdit->setFocus();
        QTest::keyClick(&w, Qt::Key_Return);   // Enter in the password acts as OK
        QCOMPARE(w.result() == QDialog::Accepted, accepted);
        if (accepted) {
            QVERIFY(msgs.shown.empty());
            QCOMPARE(Session::current().operatorName(), u"店员'甲"_s);
        } else {
            QCOMPARE(msgs.texts(), QStringList{u"用户密码不正确！"_s});
            QCOMPARE(msgs.shown.back().title, u"提示"_s);
            QCOMPARE(w.passwordEdit->text(), typed);   // kept for another try
            QVERIFY(w.isVisible());
        }
    }

    // A file from before hashing: its plain password is hashed at the first login with it.
    void aPlainPasswordIsHashedAtTheNextLogin()
    {
        TestDb db;
        // Raw SQL bypasses hashing to imitate an older file.
        db.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES ('店员乙', 'pw-1')"_s);
        MsgSpy msgs;
        // The wrong try must leave the plain value untouched. Only the right one rehashes it, and
        // verify accepts both forms.
        for (const QString &typed : {u"wrong"_s, u"pw-1"_s}) {
            LoginWindow w;
            w.show();
            choose(w, u"店员乙"_s);
            w.passwordEdit->setText(typed);
            w.okButton->click();
            const QString stored = db.scalar(u"SELECT yhmm FROM yhsz WHERE yhmc='店员乙'"_s).toString();
            QCOMPARE(Password::isHashed(stored), typed == u"pw-1"_s);
            QVERIFY(Password::verify(stored, u"pw-1"_s));
        }
    }

    void refusalsAndKeys()
    {
        TestDb db;
        MsgSpy msgs;
        LoginWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        // With no operator chosen, OK refuses and sends focus back to the list.
        w.okButton->click();
        QCOMPARE(msgs.last(), u"请选择用户名称！"_s);
        QCOMPARE(QApplication::focusWidget(), w.operatorCombo);
        // An operator removed since the list was filled.
        choose(w, u"系统管理员"_s);
        // The operator is looked up again at OK time, so one deleted after the list was filled is
        // caught.
        db.exec(u"DELETE FROM yhsz"_s);
        w.okButton->click();
        QCOMPARE(msgs.last(), u"该用户不存在！"_s);
        // Enter in the list moves to the password.
        w.operatorCombo->setFocus();
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.passwordEdit);
        // Alt+F4 and the close box do nothing; Esc ends the program.
        QTest::keyClick(&w, Qt::Key_F4, Qt::AltModifier);
        // A close request is ignored; only Escape sets endProgram and hides the dialog.
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(!w.endProgram());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.endProgram());
        QVERIFY(!w.isVisible());
    }

    void administratorDefaultPassword()
    {
        TestDb db;
        LoginWindow w;
        w.show();
        choose(w, u"系统管理员"_s);
        // The administrator's default password is accepted, and the hint label mentions it.
        w.passwordEdit->setText(u"888"_s);
        w.okButton->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.hintLabel->text().contains(u"888"_s));
    }

    void missingDatabaseEndsTheStart()
    {
        QTemporaryDir dir;
        // An empty folder has no database file, so openDataModule gives null after exactly one
        // error box.
        AppPaths::setBaseDir(dir.path());
        MsgSpy msgs;
        QVERIFY(Startup::openDataModule() == nullptr);
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown[0].kind, Msg::Error);
        QCOMPARE(msgs.shown[0].title, u"错误"_s);
        QCOMPARE(msgs.shown[0].text, u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s);
        AppPaths::setBaseDir({});
    }

    // The splash's second passes with the event loop running (it keeps painting).
    void splashWaitRunsTheEventLoop()
    {
        QElapsedTimer shown;
        shown.start();
        bool ran = false;
        QTimer::singleShot(10, [&ran] { ran = true; });
        // Waits until shown reaches 200 ms while running events, so the 10 ms timer fires. The
        // second call returns at once because that time is already past.
        Startup::waitUntil(shown, 200);
        QVERIFY(ran);
        QVERIFY(shown.elapsed() >= 200);
        QElapsedTimer again;
        again.start();
        Startup::waitUntil(shown, 100);   // already past: no wait
        QVERIFY(again.elapsed() < 100);
    }
};

// A statement the engine rejects inside a handler: the engine's message in a box, the
// handler stops there, the program goes on.
class EngineErrorTest : public QObject {
    Q_OBJECT
private slots:
    void rejectedStatementShowsTheEngineMessage()
    {
        TestDb db;
        MsgSpy msgs;
        QPushButton b;
        bool after = false;
        QObject::connect(&b, &QPushButton::clicked, [&] {
            // The rejected query leaves the slot before after is set; the box carries the engine's
            // text naming the column.
            db.dm()->goods->reopen(u"select * from sp where nosuchcolumn=1"_s);
            after = true;
        });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::mouseClick(&b, Qt::LeftButton);   // a real click, through the event loop
        QVERIFY(!after);
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown[0].kind, Msg::Error);
        QVERIFY(msgs.shown[0].text.contains(u"nosuchcolumn"_s));
        // A valid reopen afterwards shows the failure did not break the connection.
        db.dm()->goods->reopen(u"select * from sp"_s);   // and the connection still works
        QVERIFY(db.dm()->goods->isOpen());
    }
};

ODV_TEST(LoginTest)
ODV_TEST(EngineErrorTest)
#include "tst_login.moc"
