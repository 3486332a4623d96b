/*
 * Runs the login dialog and decides who may enter. With a local database it lists the operators
 * read from the open data module, checks the typed password against that list, and re-stores a
 * password kept as typed in hashed form. With a server, the typed name and password become the
 * database login: openAs rebuilds the data module with them, falls back to an offline copy when
 * the server does not answer, and forces a new administrator password when the delivered one is
 * used. The window closes only after logIn or cancel has set m_closing, and m_end tells the caller
 * whether the program should end.
 */
#include "LoginWindow.h"
#include "OfflineLogin.h"
#include "admin/logic/Operators.h"
#include "admin/logic/Session.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/ServerRoles.h"
#include "data/Statement.h"
#include "ui/Glyphs.h"
#include "data/DataModule.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "util/DatabaseChoice.h"
#include "util/Password.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Draws the 48×48 key picture on a transparent background, so the cream window colour shows around
// it: a ring at the top left and a shaft to the bottom right with two teeth.
QPixmap keyPicture()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 120, 20), 3));
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(4, 4, 20, 20);
    p.drawLine(22, 22, 44, 44);
    p.drawLine(36, 36, 42, 30);
    p.drawLine(40, 40, 46, 34);
    return pm;
}
} // namespace

LoginWindow::LoginWindow(QWidget *parent) : Form(parent, u"Fdl1"_s)
{
    setWindowTitle(u"登录系统"_s);
    // A title bar without close, minimise or maximise buttons; with closeEvent and keyPressEvent
    // this leaves the two buttons as the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Autofill is needed for the widget to paint the palette's Window colour, here cream, behind
    // its children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);

    keyImage = new QLabel(this);
    keyImage->setObjectName(u"Image1"_s);
    keyImage->setPixmap(keyPicture());

    loginBox = new QGroupBox(this);
    loginBox->setObjectName(u"GroupBox1"_s);
    auto *grid = new QGridLayout(loginBox);
    operatorLabel = Build::label(loginBox, u"StaticText1"_s, u"用户名称"_s);
    operatorCombo = new QComboBox(loginBox);
    operatorCombo->setObjectName(u"ComboBox1"_s);
    // With a local database only listed names can be chosen; server mode makes the combo editable
    // further down, because no list can be read there.
    operatorCombo->setEditable(false);
    operatorCombo->setMinimumWidth(180);
    passwordLabel = Build::label(loginBox, u"StaticText2"_s, u"用户密码"_s);
    passwordEdit = Build::edit(loginBox, u"Edit1"_s, 180);
    passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(operatorLabel, 0, 0);
    grid->addWidget(operatorCombo, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(passwordEdit, 1, 1);

    // Flat buttons that never take focus, so the focus and the Enter handling stay between the
    // combo and the password box; each icon is picked by its caption.
    auto makeButton = [this](const QString &name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(Glyphs::forCaption(text));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    okButton = makeButton(u"SpeedButton1"_s, u"确定"_s);
    cancelButton = makeButton(u"SpeedButton2"_s, u"取消"_s);

    hintLabel = Build::label(this, u"Label1"_s, u"提示：系统管理员的初始密码为 888"_s);
    hintLabel->setAttribute(Qt::WA_TranslucentBackground);

    auto *top = new QHBoxLayout;
    top->addWidget(keyImage, 0, Qt::AlignTop);
    top->addWidget(loginBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hintLabel, 1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    LabelDb = Build::label(this, u"LabelDb"_s, {});
    LabelDb->setAttribute(Qt::WA_TranslucentBackground);
    LabelDb->setWordWrap(true);
    // The database is named only when a module already exists with an open connection; in server
    // mode none exists yet, so the line is filled in below and again by openAs.
    if (DM1 && DM1->connection.isOpen()) {
        const Engine *e = DM1->connection.engine();
        LabelDb->setText(u"数据库："_s + DatabaseChoice::describe(DM1->connection.path(), e->location()));
    }
    // On a server the operator's name and password are the database login itself: the
    // name is typed (nothing is read before it), the database opens with both.
    m_server = !DM1 && DatabaseChoice::usesServer();
    if (m_server) {
        operatorCombo->setEditable(true);
        hintLabel->setText(u"提示：用户名称和密码即数据库服务器的登录"_s);
        LabelDb->setText(u"数据库：数据库服务器"_s);
    }
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(LabelDb);
    // The window cannot be resized; it is at least 380×190, or larger if the layout needs more.
    setFixedSize(sizeHint().expandedTo(QSize(380, 190)));

    connect(okButton, &QToolButton::clicked, this, [this] { guarded([this] { logIn(); }); });
    connect(cancelButton, &QToolButton::clicked, this, [this] { cancel(); });
    setEscapeButton(cancelButton);
    // Enter in the name moves to the password, and Enter in the password presses OK, so a login
    // works from the keyboard alone.
    onEnter(operatorCombo, [this] { passwordEdit->setFocus(); });
    onEnter(passwordEdit, [this] { okButton->click(); });
}

void LoginWindow::showEvent(QShowEvent *e)
{
    // FormShow runs on every show, so each time the password is cleared and the operator list is
    // read again.
    Form::showEvent(e);
    FormShow();
}

void LoginWindow::FormShow()
{
    passwordEdit->clear();
    operatorCombo->setFocus();
    // In server mode nothing can be read before logging in, so whatever name was typed is left in
    // the combo.
    if (m_server)
        return;
    try {
        const QStringList names = Operators::names(DM1->connection);
        operatorCombo->clear();
        operatorCombo->addItems(names);
        // No operator is preselected; leaving the combo unchosen ends in the empty-name message in
        // logIn.
        operatorCombo->setCurrentIndex(-1);
    } catch (...) {
        // Without the operator list nobody can log in: end quietly.
        m_end = true;
        // The same flags as cancel(), so the caller ends the program.
        m_closing = true;
        reject();
    }
}

void LoginWindow::logIn()
{
    const QString name = operatorCombo->currentText();
    // A name of spaces only counts as empty.
    if (name.trimmed().isEmpty()) {
        Msg::info(u"请选择用户名称！"_s);
        operatorCombo->setFocus();
        return;
    }
    if (m_server) {
        // The server has checked the password: the database opened as his role.
        if (!openAs(name, passwordEdit->text()))
            return;
        // Unless the offline copy was opened, a login the server accepted must also be in the
        // operators' list; otherwise the module is dropped and the stored login cleared, so the
        // next attempt starts from nothing.
        if (!OfflineLogin::used() && !Operators::find(DM1->connection, name)) {
            delete DM1;
            DatabaseChoice::setLogin({}, {});
            Msg::info(u"该用户不存在！"_s);
            return;
        }
    } else {
        // The three outcomes cover every case; only Fits goes on.
        switch (Operators::check(DM1->connection, name, passwordEdit->text())) {
        case Operators::Check::Unknown:
            Msg::info(u"该用户不存在！"_s);
            return;
        case Operators::Check::WrongPassword:
            Msg::info(u"用户密码不正确！"_s);
            return;
        case Operators::Check::Fits:
            break;
        }
        // A password kept as typed (a file from before hashing) is kept hashed from now on.
        if (const auto op = Operators::find(DM1->connection, name); op && !Password::isHashed(op->password))
            Operators::setPassword(*DM1, name, passwordEdit->text());
    }
    // The main window starts the session of this operator.
    Session::current().set(name, {});
    // m_closing is set before accept, as on every path that leaves the window, so closeEvent lets
    // it close.
    m_closing = true;
    accept();
}

bool LoginWindow::openAs(const QString &name, const QString &password)
{
    // Any module from an earlier attempt is dropped before the new login is stored, so each
    // attempt opens a fresh connection. The new module is not kept here; the lines after it reach
    // it through DM1.
    delete DM1;
    DatabaseChoice::setLogin(name, password);
    try {
        new DataModule;
    } catch (const DbError &e) {
        // Only a lost connection falls back to the offline copy. A refused login or any other
        // error clears the stored login and shows the server's message.
        if (e.isConnectionLost() && OfflineLogin::open(name, password)) {
            LabelDb->setText(u"数据库：本收银台的离线副本（数据库服务器没有应答）"_s);
            return true;
        }
        DatabaseChoice::setLogin({}, {});
        Msg::info(u"无法登录：用户名称或密码不正确，或连接不上数据库服务器。\n%1"_s.arg(e.message()));
        return false;
    }
    LabelDb->setText(u"数据库："_s + DatabaseChoice::describe(DM1->connection.path(), DM1->connection.engine()->location()));
    // The delivered password may not stay on a server: the first login sets a new one.
    if (name == Session::administratorName() && password == QString::fromUtf16(Schema::AdminDefaultPassword)) {
        Msg::info(u"系统管理员的初始密码不能在数据库服务器上使用，请设置新密码。"_s);
        // An empty result means the operator gave up, and the login fails as though it were
        // refused.
        const QString next = newPassword(this);
        if (next.isEmpty()) {
            delete DM1;
            DatabaseChoice::setLogin({}, {});
            return false;
        }
        // The new password is set through the connection that was opened with the delivered one;
        // that module is then replaced by one opened with the new login.
        ServerRoles::setOwnPassword(DM1->connection, next);
        // Every session of the program from now on logs in with the new one.
        delete DM1;
        DatabaseChoice::setLogin(name, next);
        new DataModule;
        OfflineLogin::remember(name, next);
        return true;
    }
    // Each successful server login is remembered, so OfflineLogin::open can accept the same pair
    // later when the server does not answer.
    OfflineLogin::remember(name, password);
    return true;
}

QString LoginWindow::newPassword(QWidget *parent)
{
    // Returns false when the dialog is not accepted, and then leaves *typed unchanged.
    auto ask = [parent](const QString &label, QString *typed) {
        QInputDialog d(parent);
        d.setObjectName(u"newPassword"_s);
        d.setWindowTitle(u"设置新密码"_s);
        d.setLabelText(label);
        d.setTextEchoMode(QLineEdit::Password);
        if (Modal::run(&d) != QDialog::Accepted)
            return false;
        *typed = d.textValue();
        return true;
    };
    // Asks again until both entries match and are neither empty nor the delivered password;
    // cancelling either prompt returns an empty string. For example, "abc" followed by "abd" shows
    // the mismatch message and asks for both again.
    for (;;) {
        QString a, b;
        if (!ask(u"新密码："_s, &a) || !ask(u"再输入一次："_s, &b))
            return {};
        if (a != b)
            Msg::info(u"两次输入的密码不同！"_s);
        else if (a.isEmpty() || a == QString::fromUtf16(Schema::AdminDefaultPassword))
            Msg::info(u"新密码不能为空，也不能是初始密码！"_s);
        else
            return a;
    }
}

void LoginWindow::cancel()
{
    m_end = true;
    m_closing = true;
    reject();
}

void LoginWindow::keyPressEvent(QKeyEvent *e)
{
    // Alt+F4 is swallowed so that it cannot close the window.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        e->accept();   // only the two buttons leave this window
        return;
    }
    Form::keyPressEvent(e);
}

void LoginWindow::closeEvent(QCloseEvent *e)
{
    // Any close request that logIn, cancel or a failed list read did not start, such as one from
    // the window manager, is ignored.
    if (!m_closing)
        e->ignore();
    else
        Form::closeEvent(e);
}
