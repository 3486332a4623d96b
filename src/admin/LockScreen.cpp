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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *grid = new QGridLayout;
    Label1 = Build::label(this, u"Label1"_s, u"当前用户"_s);
    Label2 = Build::label(this, u"Label2"_s, u"用户密码"_s);
    Edit1 = Build::edit(this, u"Edit1"_s, 240);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit2 = Build::edit(this, u"Edit2"_s, 240);
    Edit2->setEchoMode(QLineEdit::Password);
    grid->addWidget(Label1, 0, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignRight);
    grid->addWidget(Edit2, 1, 1);

    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, u"解锁"_s);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);
    auto *buttons = AdminUi::buttonRow({BitBtn1, BitBtn2});
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch(1);
    v->addLayout(buttons);
    resize(442, 163);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    onEnter(Edit2, [this] { BitBtn1->click(); });
}

void LockScreen::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    Edit2->setFocus();
}

void LockScreen::BitBtn1Click()
{
    const Operators::Check c = Operators::check(DM1->connection, Edit1->text(), Edit2->text());
    if (c == Operators::Check::Unknown)
        return;
    if (c == Operators::Check::WrongPassword) {
        Msg::info(u"密码错误，不可解锁！"_s);
        return;
    }
    m_closing = true;
    accept();
}

void LockScreen::BitBtn2Click()
{
    m_closing = true;
    reject();
    if (endProgram())
        endProgram()();
    else
        QCoreApplication::exit(0);
}

void LockScreen::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))) {
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

void LockScreen::closeEvent(QCloseEvent *e)
{
    if (m_closing)
        Form::closeEvent(e);
    else
        e->ignore();
}
