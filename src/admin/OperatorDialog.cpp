/*
 * Builds a name box and two password boxes whose labels and meaning depend on the mode set by
 * prepare. The save button goes to save, which picks saveNew, saveModified or saveMine from
 * m_mode. Adding checks the name for emptiness and duplicates, calls Operators::add and empties
 * the boxes for the next operator while the dialog stays open. The two password modes verify the
 * old password in passwordEdit, store confirmEdit's text as the new one and accept. The
 * constructor's own prepare(Mode::Add) covers a dialog shown without one.
 */
#include "OperatorDialog.h"
#include "AdminUi.h"
#include "data/Connection.h"
#include "data/Dataset.h"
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
    // modeLabel starts with the add caption; prepare replaces it with the caption of whichever
    // mode is chosen.
    modeLabel = Build::label(this, u"ST1"_s, AddMode);
    modeLabel->hide();
    auto *grid = new QGridLayout;
    nameLabel = Build::label(this, u"ST2"_s, u"用户名称"_s);
    passwordLabel = Build::label(this, u"ST3"_s, u"用户密码"_s);
    confirmLabel = Build::label(this, u"ST4"_s, u"密码确认"_s);
    nameEdit = Build::edit(this, u"Edit1"_s, 240);
    passwordEdit = Build::edit(this, u"Edit2"_s, 240);
    confirmEdit = Build::edit(this, u"Edit3"_s, 240);
    passwordEdit->setEchoMode(QLineEdit::Password);
    confirmEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(nameLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(nameEdit, 0, 1);
    grid->addWidget(passwordLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(passwordEdit, 1, 1);
    grid->addWidget(confirmLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(confirmEdit, 2, 1);

    saveButton = AdminUi::button(this, u"BitBtn1"_s, u"保存"_s);
    closeButton = AdminUi::button(this, u"BitBtn2"_s, u"关闭"_s);
    auto *buttons = AdminUi::buttonRow({saveButton, closeButton});
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch(1);
    v->addLayout(buttons);
    resize(442, 213);

    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(closeButton);
    // Pressing Enter in the last box saves through the same click path as the button.
    onEnter(confirmEdit, [this] { saveButton->click(); });
    prepare(Mode::Add);
}

void OperatorDialog::prepare(Mode mode, const QString &name)
{
    m_mode = mode;
    // Nested choice: Add gives AddMode, Modify gives ModifyMode, and the remaining mode gives
    // MyPasswordMode.
    const QString caption = mode == Mode::Add ? AddMode : mode == Mode::Modify ? ModifyMode : MyPasswordMode;
    modeLabel->setText(caption);
    setWindowTitle(caption);
    const bool adding = mode == Mode::Add;
    // Outside Add mode the second box holds the old password and the third the new one, so the
    // labels change with them.
    passwordLabel->setText(adding ? u"用户密码"_s : u"原设密码"_s);
    confirmLabel->setText(adding ? u"密码确认"_s : u"新设密码"_s);
    nameEdit->setText(adding ? QString() : name);
    nameEdit->setReadOnly(!adding);
    passwordEdit->clear();
    confirmEdit->clear();
}

void OperatorDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // Focus goes to the first box the user can type in: the name when adding, otherwise the old
    // password, since the name is then read-only.
    if (m_mode == Mode::Add)
        nameEdit->setFocus();
    else
        passwordEdit->setFocus();
}

void OperatorDialog::save()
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
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty()) {
        Msg::info(u"用户名称不可为空！"_s);
        nameEdit->setFocus();
        return;
    }
    // Both boxes are compared after trimming, so two empty boxes also match.
    if (passwordEdit->text().trimmed() != confirmEdit->text().trimmed()) {
        Msg::info(u"密码前后不一致！"_s);
        confirmEdit->setFocus();
        return;
    }
    // The lookup uses the trimmed name, the same text that is then stored.
    if (Operators::find(DM1->connection, name)) {
        Msg::warning(u"用户名称不可重复！"_s);
        nameEdit->setFocus();
        return;
    }
    Operators::add(*DM1, name, passwordEdit->text().trimmed());
    // After a successful add the boxes are emptied and the dialog stays open for another operator.
    nameEdit->clear();
    passwordEdit->clear();
    confirmEdit->clear();
    nameEdit->setFocus();
}

void OperatorDialog::saveModified()
{
    Dataset *q = DM1->operators;
    // With the operator list closed or empty there is no current operator, and nothing happens.
    if (!q->isOpen() || q->isEmpty())
        return;
    changePassword(u"修改成功！"_s);
}

void OperatorDialog::saveMine() { changePassword(u"密码更改成功！"_s); }

// The operator named in nameEdit (the list's current row, or the one logged in). The old
// password is compared exactly as typed; the new one is stored as typed.
void OperatorDialog::changePassword(const QString &doneText)
{
    const std::optional<Operators::Operator> op = Operators::find(DM1->connection, nameEdit->text());
    // A name that is not found leaves the dialog open with no message.
    if (!op)
        return;
    if (Operators::check(DM1->connection, op->name, passwordEdit->text()) != Operators::Check::Fits) {
        Msg::info(u"原密码录入错误！"_s);
        return;
    }
    // The new password is taken from confirmEdit alone.
    Operators::setPassword(*DM1, op->name, confirmEdit->text());
    Msg::info(doneText);
    accept();
}
