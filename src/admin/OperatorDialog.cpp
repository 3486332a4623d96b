#include "OperatorDialog.h"
#include "AdminUi.h"
#include "data/Connection.h"
#include "data/dataset/Dataset.h"
#include "admin/logic/Operators.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "util/Password.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OperatorDialog::OperatorDialog(QWidget *parent) : Form(parent, u"Ftjyh1"_s)
{
    ST1 = Build::label(this, u"ST1"_s, AddMode);
    ST1->hide();
    auto *grid = new QGridLayout;
    ST2 = Build::label(this, u"ST2"_s, u"用户名称"_s);
    ST3 = Build::label(this, u"ST3"_s, u"用户密码"_s);
    ST4 = Build::label(this, u"ST4"_s, u"密码确认"_s);
    Edit1 = Build::edit(this, u"Edit1"_s, 240);
    Edit2 = Build::edit(this, u"Edit2"_s, 240);
    Edit3 = Build::edit(this, u"Edit3"_s, 240);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit3->setEchoMode(QLineEdit::Password);
    grid->addWidget(ST2, 0, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(ST3, 1, 0, Qt::AlignRight);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(ST4, 2, 0, Qt::AlignRight);
    grid->addWidget(Edit3, 2, 1);

    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, u"保存"_s);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"关闭"_s);
    auto *buttons = AdminUi::buttonRow({BitBtn1, BitBtn2});
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch(1);
    v->addLayout(buttons);
    resize(442, 213);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(BitBtn2);
    onEnter(Edit3, [this] { BitBtn1->click(); });
    prepare(Mode::Add);
}

void OperatorDialog::prepare(Mode mode, const QString &name)
{
    m_mode = mode;
    const QString caption = mode == Mode::Add ? AddMode : mode == Mode::Modify ? ModifyMode : MyPasswordMode;
    ST1->setText(caption);
    setWindowTitle(caption);
    const bool adding = mode == Mode::Add;
    ST3->setText(adding ? u"用户密码"_s : u"原设密码"_s);
    ST4->setText(adding ? u"密码确认"_s : u"新设密码"_s);
    Edit1->setText(adding ? QString() : name);
    Edit1->setReadOnly(!adding);
    Edit2->clear();
    Edit3->clear();
}

void OperatorDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (m_mode == Mode::Add)
        Edit1->setFocus();
    else
        Edit2->setFocus();
}

void OperatorDialog::BitBtn1Click()
{
    switch (m_mode) {
    case Mode::Add:
        saveNew();
        break;
    case Mode::Modify:
        saveModified();
        break;
    case Mode::MyPassword:
        saveMine();
        break;
    }
}

// The name and the password are kept trimmed.
void OperatorDialog::saveNew()
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Msg::info(u"用户名称不可为空！"_s);
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().trimmed() != Edit3->text().trimmed()) {
        Msg::info(u"密码前后不一致！"_s);
        Edit3->setFocus();
        return;
    }
    if (Operators::find(DM1->connection, name)) {
        Msg::warning(u"用户名称不可重复！"_s);
        Edit1->setFocus();
        return;
    }
    Operators::add(*DM1, name, Edit2->text().trimmed());
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void OperatorDialog::saveModified()
{
    Dataset *q = DM1->operators;
    if (!q->isOpen() || q->isEmpty())
        return;
    changePassword(u"修改成功！"_s);
}

void OperatorDialog::saveMine() { changePassword(u"密码更改成功！"_s); }

// The operator named in Edit1 (the list's current row, or the one logged in). The old
// password is compared exactly as typed; the new one is stored as typed.
void OperatorDialog::changePassword(const QString &doneText)
{
    const std::optional<Operators::Operator> op = Operators::find(DM1->connection, Edit1->text());
    if (!op)
        return;
    if (Operators::check(DM1->connection, op->name, Edit2->text()) != Operators::Check::Fits) {
        Msg::info(u"原密码录入错误！"_s);
        return;
    }
    Operators::setPassword(*DM1, op->name, Edit3->text());
    Msg::info(doneText);
    accept();
}
