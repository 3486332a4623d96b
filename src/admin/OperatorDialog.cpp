#include "OperatorDialog.h"
#include "AdminUi.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "data/Logins.h"
#include "ui/FieldMap.h"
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

    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, u"保存"_s, QStyle::SP_DialogSaveButton);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"关闭"_s, QStyle::SP_DialogCloseButton);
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
    m_add.into(DM1->operators)
        .require(Edit1, u"用户名称不可为空！"_s)
        .check([this] {
            if (Edit2->text().trimmed() == Edit3->text().trimmed())
                return true;
            Msg::info(u"密码前后不一致！"_s);
            Edit3->setFocus();
            return false;
        })
        .unique(u"yhsz"_s, {{u"yhmc"_s, Edit1}}, u"用户名称不可重复！"_s)
        .extra([this](Dataset &row, bool) {
            row.setField(u"yhmc"_s, Edit1->text().trimmed());
            row.setField(u"yhmm"_s, Password::hash(Edit2->text().trimmed()));
        });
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

void OperatorDialog::saveNew()
{
    if (!DM1->operators->isOpen())   // the operator list keeps it open
        DM1->operators->reopen(u"SELECT * FROM yhsz"_s);
    if (!m_add.run(true, FieldMap()))
        return;
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

// The old password is compared exactly as typed; the new one is stored as typed.
void OperatorDialog::saveModified()
{
    Dataset *q = DM1->operators;
    if (!q->isOpen() || q->isEmpty())
        return;
    if (!Logins::check(DM1->connection, q->text(u"yhmc"_s), Edit2->text())) {
        Msg::info(u"原密码录入错误！"_s);
        return;
    }
    q->edit();
    q->setField(u"yhmm"_s, Password::hash(Edit3->text()));
    q->post();
    Msg::info(u"修改成功！"_s);
    accept();
}

void OperatorDialog::saveMine()
{
    Dataset *q = DM1->operators;
    q->reopen(QStringList{u"SELECT * FROM yhsz"_s, u"where yhmc="_s + Sql::q(Edit1->text())});
    if (q->isEmpty())
        return;
    if (!Logins::check(DM1->connection, Edit1->text(), Edit2->text())) {
        Msg::info(u"原密码录入错误！"_s);
        return;
    }
    Logins::setPassword(DM1->connection, Edit1->text(), Edit3->text());
    q->refresh();
    Msg::info(u"密码更改成功！"_s);
    accept();
}
