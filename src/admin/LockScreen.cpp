/*
 * Lock screen. It shows the operator read-only, checks the typed password through
 * Operators::check, and closes only through unlock or cancel. Both of those set m_closing, which
 * closeEvent needs before it lets a close through; Esc and Alt+F4 are swallowed. Cancel ends the
 * program through the hook from setEndProgram, or through QCoreApplication::exit when none is set.
 */
#include "LockScreen.h"
#include "AdminUi.h"
#include "admin/logic/Operators.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// A function-local static, so the hook exists on first use and is shared by every lock screen.
std::function<void()> &endProgram()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void LockScreen::setEndProgram(std::function<void()> f) { endProgram() = std::move(f); }

LockScreen::LockScreen(QWidget *parent) : Form(parent, u"Flikai1"_s)
{
    setWindowTitle(u"本系统已被锁定，请输入用户密码，解除锁定"_s);
    // A title with no close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *grid = new QGridLayout;
    operatorLabel = Build::label(this, u"Label1"_s, u"当前用户"_s);
    passwordLabel = Build::label(this, u"Label2"_s, u"用户密码"_s);
    operatorEdit = Build::edit(this, u"Edit1"_s, 240);
    operatorEdit->setReadOnly(true);
    // Not focusable, so the focus stays on the password box.
    operatorEdit->setFocusPolicy(Qt::NoFocus);
    passwordEdit = Build::edit(this, u"Edit2"_s, 240);
    passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(operatorLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(operatorEdit, 0, 1);
    grid->addWidget(passwordLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(passwordEdit, 1, 1);

    unlockButton = AdminUi::button(this, u"BitBtn1"_s, u"解锁"_s);
    cancelButton = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);
    auto *buttons = AdminUi::buttonRow({unlockButton, cancelButton});
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch(1);
    v->addLayout(buttons);
    resize(442, 163);

    connect(unlockButton, &QPushButton::clicked, this, [this] { guarded([this] { unlock(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    onEnter(passwordEdit, [this] { unlockButton->click(); });
}

void LockScreen::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    passwordEdit->setFocus();
}

void LockScreen::unlock()
{
    const Operators::Check c = Operators::check(DM1->connection, operatorEdit->text(), passwordEdit->text());
    // An unknown operator just returns: no message, and the screen stays locked.
    if (c == Operators::Check::Unknown)
        return;
    if (c == Operators::Check::WrongPassword) {
        Msg::info(u"密码错误，不可解锁！"_s);
        return;
    }
    // Set before accept so that closeEvent does not refuse the close.
    m_closing = true;
    accept();
}

void LockScreen::cancel()
{
    m_closing = true;
    // The dialog is finished with reject before the program is told to end.
    reject();
    if (endProgram())
        endProgram()();
    else
        QCoreApplication::exit(0);
}

void LockScreen::keyPressEvent(QKeyEvent *e)
{
    // Swallowed so that neither Esc nor Alt+F4 can close the lock; every other key goes to Form.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))) {
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

void LockScreen::closeEvent(QCloseEvent *e)
{
    // Only unlock and cancel set m_closing; every other close request is ignored.
    if (m_closing)
        Form::closeEvent(e);
    else
        e->ignore();
}
