/*
 * Drives the operator screens through their widgets on a fresh TestDb in each test, and checks
 * both what the user sees and what ends up in yhsz and quanxian. MsgSpy records every message box
 * and hands out queued answers. The lambdas queued on ModalDriver act on modal dialogs as they
 * open, so each lambda must be pushed before the action that opens its dialog. The helpers read
 * the tables straight through the data module's connection, so the checks do not depend on the
 * datasets the dialogs show.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "admin/LockScreen.h"
#include "admin/PermissionDialog.h"
#include "admin/OperatorDialog.h"
#include "admin/OperatorListDialog.h"
#include "admin/logic/Session.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "util/Password.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// The operator every fresh TestDb already holds; the tests below rely on it having nine rights and
// the password 888.
const QString Admin = u"系统管理员"_s;
// Carries a blank and an apostrophe, so that each screen is tested with a name that needs quoting
// and trimming care.
const QString Clerk = u"店员 O'Hara"_s;

// Stores the password through Password::hash, as the program does, so the dialogs' checks compare
// against a hashed value.
void insertOperator(TestDb &db, const QString &name, const QString &password)
{
    db.dm()->connection.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?)"_s, {name, Password::hash(password)});
}

// Returns the raw yhmm text for the name, so a test can check it with Password::isHashed and
// Password::verify.
QString storedPassword(TestDb &db, const QString &name)
{
    return db.dm()->connection.scalar(u"SELECT yhmm FROM yhsz WHERE yhmc=?"_s, {name}).toString();
}

// Ordered by rowid, so a test can check both which rights a grant wrote and the order it wrote
// them in.
QStringList rightsOf(TestDb &db, const QString &name)
{
    QStringList out;
    for (const auto &r : db.dm()->connection.rows(u"SELECT qx FROM quanxian WHERE yh=? ORDER BY rowid"_s, {name}))
        out << r[0].toString();
    return out;
}

// QVERIFY returns only from this helper, so a failed locate is recorded but the calling test keeps
// running on whatever row is current.
void select(Dataset *q, const QString &name) { QVERIFY(q->locate(u"yhmc"_s, name)); }
} // namespace

class OperatorsTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the hook that lockScreen installs, because that lambda captures a local counter that
    // no longer exists once the test returns.
    void cleanup() { LockScreen::setEndProgram({}); }

    // Each row is one save in the add dialog; an empty refusal means the operator is saved. The
    // rows show that names are trimmed before both the empty check and the duplicate check. Both
    // password entries are trimmed before they are compared, so entries differing only in outer
    // blanks match and are stored trimmed. A difference in case is refused, and an empty password
    // is accepted.
    void addOperator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("refusal");       // empty: saved
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPassword");
        QTest::newRow("empty name") << u"   "_s << u"1"_s << u"1"_s << u"用户名称不可为空！"_s << QString() << QString();
        QTest::newRow("entries differ") << u"乙"_s << u"ab"_s << u"aB"_s << u"密码前后不一致！"_s << QString() << QString();
        QTest::newRow("duplicate after trimming") << u"  系统管理员 "_s << u""_s << u""_s << u"用户名称不可重复！"_s
                                                  << QString() << QString();
        QTest::newRow("quotes, blanks, chinese") << u"  店员 O'Hara "_s << u"p'w 1 "_s << u" p'w 1"_s << QString()
                                                 << Clerk << u"p'w 1"_s;
        QTest::newRow("empty password") << u"丙"_s << u""_s << u""_s << QString() << u"丙"_s << QString();
    }
    void addOperator()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, refusal);
        QFETCH(QString, storedName);
        QFETCH(QString, storedPassword);
        TestDb db;
        MsgSpy msgs;
        ModalDriver driver;
        OperatorListDialog list;
        list.show();
        QCOMPARE(list.windowTitle(), u"操作员设置"_s);
        QCOMPARE(list.operatorsGrid->model()->rowCount(), 1);   // every operator: the administrator
        // Runs on the add dialog that addButton opens. It checks the add-mode labels and the
        // editable name, then fills the three fields.
        driver.drivers.push_back([&](QDialog *d) {
            auto *w = qobject_cast<OperatorDialog *>(d);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), u"新增操作员"_s);
            QCOMPARE(w->modeLabel->text(), u"新增操作员"_s);
            QCOMPARE(w->passwordLabel->text(), u"用户密码"_s);
            QCOMPARE(w->confirmLabel->text(), u"密码确认"_s);
            QVERIFY(!w->nameEdit->isReadOnly());
            QCOMPARE(w->passwordEdit->echoMode(), QLineEdit::Password);
            w->nameEdit->setText(name);
            w->passwordEdit->setText(first);
            w->confirmEdit->setText(second);
            w->confirmEdit->setFocus();
            QTest::keyClick(w, Qt::Key_Return);   // Enter in the confirmation saves
            QVERIFY(w->isVisible());               // adding keeps the dialog for the next one
            // A save empties every field for the next entry. A refusal keeps the typed name so the
            // user can correct it.
            if (refusal.isEmpty())
                QVERIFY(w->nameEdit->text().isEmpty() && w->passwordEdit->text().isEmpty() && w->confirmEdit->text().isEmpty());
            else
                QCOMPARE(w->nameEdit->text(), name);
        });
        list.addButton->click();
        // Only the one add dialog opened during the click.
        QCOMPARE(driver.opened, QStringList{u"Ftjyh1"_s});
        if (!refusal.isEmpty()) {
            QCOMPARE(msgs.texts(), QStringList{refusal});
            // Only the duplicate-name refusal is a warning; the empty-name and mismatch refusals
            // come as information messages.
            QCOMPARE(msgs.shown[0].kind, refusal == u"用户名称不可重复！"_s ? Msg::Warning : Msg::Info);
            // The administrator is still the only row.
            QCOMPARE(db.scalar(u"SELECT count(*) FROM yhsz"_s).toInt(), 1);
            return;
        }
        QVERIFY(msgs.shown.empty());
        QCOMPARE(db.dm()->operators->recordCount(), 2);   // the list shows it at once
        const QString stored = ::storedPassword(db, storedName);
        // Every row stores a hash, the empty password included, never the typed text.
        QVERIFY(Password::isHashed(stored));
        QVERIFY(Password::verify(stored, storedPassword));
        // Adding a trailing blank fails, so verify does not trim what it is given.
        QVERIFY(!Password::verify(stored, storedPassword + u' '));
        // A new operator starts with no quanxian rows.
        QVERIFY(rightsOf(db, storedName).isEmpty());
        // The grid never shows the stored text.
        QCOMPARE(list.operatorsGrid->model()->index(1, 1).data().toString(), QString::fromUtf16(Password::Mask));
        QCOMPARE(list.operatorsGrid->model()->index(1, 0).data().toString(), storedName);
    }

    void modifyPassword()
    {
        TestDb db;
        insertOperator(db, Clerk, u"old pw "_s);
        MsgSpy msgs;
        ModalDriver driver;
        OperatorListDialog list;
        list.show();
        select(db.dm()->operators, Clerk);
        // Modify mode shows the selected name read-only, and the labels ask for the old and the
        // new password. A wrong old password leaves the dialog open for a second try in the same
        // session.
        driver.drivers.push_back([&](QDialog *d) {
            auto *w = qobject_cast<OperatorDialog *>(d);
            QCOMPARE(w->windowTitle(), u"修改操作员"_s);
            QCOMPARE(w->passwordLabel->text(), u"原设密码"_s);
            QCOMPARE(w->confirmLabel->text(), u"新设密码"_s);
            QCOMPARE(w->nameEdit->text(), Clerk);
            QVERIFY(w->nameEdit->isReadOnly());
            w->passwordEdit->setText(u"old pw"_s);   // the trailing blank matters
            w->confirmEdit->setText(u" 新 "_s);
            w->saveButton->click();
            QCOMPARE(msgs.last(), u"原密码录入错误！"_s);
            QVERIFY(w->isVisible());
            w->passwordEdit->setText(u"old pw "_s);
            w->saveButton->click();
        });
        emit list.operatorsGrid->rowDoubleClicked();   // a double-click acts as 修改
        // Both messages come from the one dialog session: the refusal, then the success after the
        // retry.
        QCOMPARE(msgs.texts(), (QStringList{u"原密码录入错误！"_s, u"修改成功！"_s}));
        // Unlike adding, modifying keeps the outer blanks of the new password: the padded text
        // verifies and the bare text does not.
        QVERIFY(Password::verify(storedPassword(db, Clerk), u" 新 "_s));
        QVERIFY(!Password::verify(storedPassword(db, Clerk), u"新"_s));
        // Only the selected operator changed.
        QVERIFY(Password::verify(storedPassword(db, Admin), u"888"_s));
    }

    void emptyListAndAdministrator()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver driver;
        OperatorListDialog list;
        list.show();
        select(db.dm()->operators, Admin);
        // Queued in case a confirmation is asked. The single warning checked below shows the
        // administrator is refused before any confirmation.
        msgs.answers.push_back(QMessageBox::Ok);
        list.deleteButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"不可删除“系统管理员”！"_s});
        QCOMPARE(msgs.shown[0].kind, Msg::Warning);
        // The refusal leaves all nine of the administrator's rights in place.
        QCOMPARE(rightsOf(db, Admin).size(), 9);

        // With yhsz emptied and the dataset reopened, both buttons refuse with a warning instead
        // of opening the operator dialog, as driver.opened confirms.
        db.exec(u"DELETE FROM yhsz"_s);
        db.dm()->operators->reopen(u"SELECT * FROM yhsz"_s);
        msgs.clear();
        list.modifyButton->click();
        list.deleteButton->click();
        QCOMPARE(msgs.texts(), (QStringList{u"没有操作员可修改！"_s, u"没有操作员可删除！"_s}));
        QCOMPARE(msgs.shown[0].title, u"警告"_s);
        QVERIFY(driver.opened.isEmpty());
    }

    void deleteOperator()
    {
        TestDb db;
        insertOperator(db, Clerk, u"1"_s);
        // Two rights, so the test can see whether they leave with the operator or stay with it.
        db.dm()->connection.exec(u"INSERT INTO quanxian (yh,qx) VALUES (?,'系统设置'),(?,'销售管理')"_s, {Clerk, Clerk});
        MsgSpy msgs;
        OperatorListDialog list;
        list.show();
        select(db.dm()->operators, Clerk);

        // Answering Cancel to the confirmation leaves both operators in place.
        msgs.answers.push_back(QMessageBox::Cancel);
        list.deleteButton->click();
        QCOMPARE(msgs.last(), u"确实要删除此操作员吗？"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM yhsz"_s).toInt(), 2);

        // A failure half-way keeps the permissions with the operator.
        db.exec(u"CREATE TRIGGER keep BEFORE DELETE ON yhsz BEGIN SELECT RAISE(ABORT, 'blocked'); END"_s);
        // The trigger aborts the yhsz delete. The error message, the clerk's two surviving rights
        // and the dataset's two records show that a failed delete takes nothing with it.
        list.deleteButton->click();
        QCOMPARE(msgs.shown.back().kind, Msg::Error);
        QCOMPARE(rightsOf(db, Clerk).size(), 2);
        QCOMPARE(db.dm()->operators->recordCount(), 2);

        db.exec(u"DROP TRIGGER keep"_s);
        // Reselects the clerk, so the real delete acts on that row whatever the failed attempt
        // left current.
        select(db.dm()->operators, Clerk);
        list.deleteButton->click();
        QCOMPARE(db.dm()->connection.scalar(u"SELECT count(*) FROM yhsz WHERE yhmc=?"_s, {Clerk}).toInt(), 0);
        QVERIFY(rightsOf(db, Clerk).isEmpty());
        // Only the clerk's rights go.
        QCOMPARE(rightsOf(db, Admin).size(), 9);
        QCOMPARE(db.dm()->operators->recordCount(), 1);
    }

    void grant()
    {
        TestDb db;
        insertOperator(db, Clerk, u"1"_s);
        MsgSpy msgs;
        PermissionDialog w;
        w.show();
        QCOMPARE(w.operatorCombo->count(), 2);
        QCOMPARE(w.operatorCombo->itemText(0), Admin);
        // No operator is preselected, so every box starts clear and a grant made before choosing
        // one is refused.
        QCOMPARE(w.operatorCombo->currentIndex(), -1);
        // CB holds the nine permission checkboxes in order.
        QCOMPARE(w.CB.size(), 9);
        QCOMPARE(w.CB[8]->objectName(), u"CB9"_s);
        QCOMPARE(w.CB[8]->text(), u"显示库存价格"_s);
        for (QCheckBox *cb : w.CB)
            QVERIFY(!cb->isChecked());

        w.grantButton->click();
        QCOMPARE(msgs.last(), u"操作员不可为空！"_s);

        // Choosing an operator loads that operator's stored rights into the boxes.
        w.operatorCombo->setCurrentIndex(0);
        for (QCheckBox *cb : w.CB)   // the administrator's rights are shown
            QVERIFY(cb->isChecked());
        w.selectNoneButton->click();
        w.grantButton->click();
        QCOMPARE(msgs.last(), u"不可更改系统管理员权限！"_s);
        QCOMPARE(msgs.shown.back().kind, Msg::Warning);
        // The refused grant left the administrator's rows untouched.
        QCOMPARE(rightsOf(db, Admin).size(), 9);

        w.operatorCombo->setCurrentIndex(1);
        QVERIFY(!w.CB[0]->isChecked());
        w.CB[0]->setChecked(true);
        w.CB[7]->setChecked(true);
        w.grantButton->click();
        w.grantButton->click();   // twice: still one row per ticked right
        QCOMPARE(msgs.last(), u"权限设置成功！"_s);
        // CB[0] and CB[7] map to these two names, stored in that order.
        QCOMPARE(rightsOf(db, Clerk), (QStringList{u"系统设置"_s, u"库存归零"_s}));
        // A successful grant keeps the dialog open.
        QVERIFY(w.isVisible());

        // Switching away and back reloads the boxes from the database, which shows the grant was
        // stored.
        w.operatorCombo->setCurrentIndex(0);
        w.operatorCombo->setCurrentIndex(1);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(w.CB[i]->isChecked(), i == 0 || i == 7);

        w.selectAllButton->click();
        w.grantButton->click();
        // With every box ticked, the stored names equal Schema::permissionNames, in its order.
        QCOMPARE(rightsOf(db, Clerk), Schema::permissionNames());

        // A failing insert leaves the previous set whole.
        db.exec(u"CREATE TRIGGER stop BEFORE INSERT ON quanxian WHEN new.qx='财务管理' "
                u"BEGIN SELECT RAISE(ABORT, 'blocked'); END"_s);
        // CB[6]'s right is the one the trigger refuses. The grant fails with an error and the
        // clerk keeps all nine earlier rights, so the old set is not lost when the new one cannot
        // be written.
        w.selectNoneButton->click();
        w.CB[6]->setChecked(true);
        w.grantButton->click();
        QCOMPARE(msgs.shown.back().kind, Msg::Error);
        QCOMPARE(rightsOf(db, Clerk).size(), 9);
        db.exec(u"DROP TRIGGER stop"_s);

        // For an ordinary operator, an empty selection is a valid grant that removes every right.
        w.selectNoneButton->click();
        w.grantButton->click();
        QVERIFY(rightsOf(db, Clerk).isEmpty());
    }

    void lockScreen()
    {
        TestDb db;
        insertOperator(db, Clerk, u"pw'1 "_s);
        MsgSpy msgs;
        int ended = 0;
        LockScreen::setEndProgram([&] { ++ended; });
        LockScreen w;
        QCOMPARE(w.windowTitle(), u"本系统已被锁定，请输入用户密码，解除锁定"_s);
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        w.operatorEdit->setText(Clerk);
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus starts in the password field, since the operator name is already filled in and
        // read-only.
        QCOMPARE(QApplication::focusWidget(), w.passwordEdit);
        QVERIFY(w.operatorEdit->isReadOnly());

        // The stored password ends in a blank, so this trimmed entry is refused: the check
        // compares the text as typed.
        w.passwordEdit->setText(u"pw'1"_s);
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(msgs.texts(), QStringList{u"密码错误，不可解锁！"_s});
        QCOMPARE(msgs.shown[0].kind, Msg::Info);
        // Neither Escape nor close() dismisses the lock screen.
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
        QVERIFY(w.isVisible());

        w.passwordEdit->setText(u"pw'1 "_s);
        QTest::keyClick(&w, Qt::Key_Return);
        // The exact password accepts the dialog without calling the end-program hook.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QCOMPARE(ended, 0);

        LockScreen unknown;   // an operator removed meanwhile: nothing happens
        unknown.operatorEdit->setText(u"无此人"_s);
        unknown.show();
        unknown.unlockButton->click();
        QVERIFY(unknown.isVisible());
        // The one message is still the earlier wrong-password message; an unknown operator gets
        // none.
        QCOMPARE(msgs.shown.size(), size_t(1));

        LockScreen cancelled;
        cancelled.operatorEdit->setText(Clerk);
        cancelled.show();
        // Cancel ends the program once through the hook set above and hides the lock screen.
        cancelled.cancelButton->click();
        QCOMPARE(ended, 1);
        QVERIFY(!cancelled.isVisible());
    }

    void fromTheMainMenu()
    {
        TestDb db;
        insertOperator(db, Clerk, u"旧"_s);
        MsgSpy msgs;
        ModalDriver driver;
        MainWindow main;
        // The session's operator is the one whose password the menu changes; the empty set gives
        // that operator no rights.
        Session::current().set(Clerk, {});
        driver.drivers.push_back([&](QDialog *d) {
            auto *w = qobject_cast<OperatorDialog *>(d);
            QCOMPARE(w->windowTitle(), u"更改我的密码"_s);
            QCOMPARE(w->modeLabel->text(), u"更改我的密码"_s);
            QCOMPARE(w->passwordLabel->text(), u"原设密码"_s);
            QCOMPARE(w->confirmLabel->text(), u"新设密码"_s);
            QCOMPARE(w->nameEdit->text(), Clerk);
            QVERIFY(w->nameEdit->isReadOnly());
            QVERIFY(w->passwordEdit->text().isEmpty() && w->confirmEdit->text().isEmpty());
            // The old password with a trailing blank is refused, and the retry without the blank
            // succeeds.
            w->passwordEdit->setText(u"旧 "_s);
            w->confirmEdit->setText(u"新'密 码"_s);
            w->saveButton->click();
            w->passwordEdit->setText(u"旧"_s);
            w->saveButton->click();
        });
        main.changePasswordAction->trigger();
        QCOMPARE(msgs.texts(), (QStringList{u"原密码录入错误！"_s, u"密码更改成功！"_s}));
        // The new password, with its quote and inner blank, is stored as typed.
        QVERIFY(Password::verify(storedPassword(db, Clerk), u"新'密 码"_s));

        driver.drivers.push_back([&](QDialog *d) {
            auto *w = qobject_cast<LockScreen *>(d);
            QCOMPARE(w->operatorEdit->text(), Clerk);
            QVERIFY(w->passwordEdit->text().isEmpty());
            w->passwordEdit->setText(u"新'密 码"_s);
            w->unlockButton->click();
            QCOMPARE(w->result(), int(QDialog::Accepted));
        });
        // Locking opens the lock screen for the session's operator, which unlocks with the changed
        // password; then the operators action opens the list.
        main.lockAction->trigger();
        main.operatorsAction->trigger();
        // The three modal dialogs opened in the order they were triggered: the password dialog,
        // the lock screen and the operator list.
        QCOMPARE(driver.opened, (QStringList{u"Ftjyh1"_s, u"Flikai1"_s, u"Fyhsz1"_s}));
        // No messages beyond the two from the password change.
        QCOMPARE(msgs.shown.size(), size_t(2));
    }
};

ODV_TEST(OperatorsTest)
#include "tst_operators.moc"
