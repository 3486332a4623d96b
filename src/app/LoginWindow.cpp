#include "LoginWindow.h"
#include "admin/logic/Operators.h"
#include "ui/Glyphs.h"
#include "data/DataModule.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include "util/DatabaseChoice.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(keyPicture());

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *grid = new QGridLayout(GroupBox1);
    StaticText1 = Build::label(GroupBox1, u"StaticText1"_s, u"用户名称"_s);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(180);
    StaticText2 = Build::label(GroupBox1, u"StaticText2"_s, u"用户密码"_s);
    Edit1 = Build::edit(GroupBox1, u"Edit1"_s, 180);
    Edit1->setEchoMode(QLineEdit::Password);
    grid->addWidget(StaticText1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(StaticText2, 1, 0);
    grid->addWidget(Edit1, 1, 1);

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
    SpeedButton1 = makeButton(u"SpeedButton1"_s, u"确定"_s);
    SpeedButton2 = makeButton(u"SpeedButton2"_s, u"取消"_s);

    Label1 = Build::label(this, u"Label1"_s, u"提示：系统管理员的初始密码为 888"_s);
    Label1->setAttribute(Qt::WA_TranslucentBackground);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(GroupBox1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    LabelDb = Build::label(this, u"LabelDb"_s, {});
    LabelDb->setAttribute(Qt::WA_TranslucentBackground);
    LabelDb->setWordWrap(true);
    if (DM1 && DM1->connection.isOpen()) {
        const Engine *e = DM1->connection.engine();
        LabelDb->setText(u"数据库："_s + DatabaseChoice::describe(DM1->connection.path(), e->location()));
    }
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(LabelDb);
    setFixedSize(sizeHint().expandedTo(QSize(380, 190)));

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    setEscapeButton(SpeedButton2);
    onEnter(ComboBox1, [this] { Edit1->setFocus(); });
    onEnter(Edit1, [this] { SpeedButton1->click(); });
}

void LoginWindow::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    FormShow();
}

void LoginWindow::FormShow()
{
    Edit1->clear();
    ComboBox1->setFocus();
    try {
        const QStringList names = Operators::names(DM1->connection);
        ComboBox1->clear();
        ComboBox1->addItems(names);
        ComboBox1->setCurrentIndex(-1);
    } catch (...) {
        // Without the operator list nobody can log in: end quietly.
        m_end = true;
        m_closing = true;
        reject();
    }
}

void LoginWindow::SpeedButton1Click()
{
    const QString name = ComboBox1->currentText();
    if (name.trimmed().isEmpty()) {
        Msg::info(u"请选择用户名称！"_s);
        ComboBox1->setFocus();
        return;
    }
    switch (Operators::check(DM1->connection, name, Edit1->text())) {
    case Operators::Check::Unknown:
        Msg::info(u"该用户不存在！"_s);
        return;
    case Operators::Check::WrongPassword:
        Msg::info(u"用户密码不正确！"_s);
        return;
    case Operators::Check::Fits:
        break;
    }
    // The main window starts the session of this operator.
    Session::current().set(name, {});
    m_closing = true;
    accept();
}

void LoginWindow::SpeedButton2Click()
{
    m_end = true;
    m_closing = true;
    reject();
}

void LoginWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        e->accept();   // only the two buttons leave this window
        return;
    }
    Form::keyPressEvent(e);
}

void LoginWindow::closeEvent(QCloseEvent *e)
{
    if (!m_closing)
        e->ignore();
    else
        Form::closeEvent(e);
}
