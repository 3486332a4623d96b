/*
 * Shows the yhsz operators in a grid bound to DM1->operatorsModel, with the password column
 * masked, and reopens that query each time the dialog is shown. Add, modify and rights open
 * OperatorDialog or PermissionDialog as modal children. Modify and delete work on the current row
 * of DM1->operators, and a double-click on a row acts as the modify button.
 */
#include "OperatorListDialog.h"
#include "AdminUi.h"
#include "PermissionDialog.h"
#include "OperatorDialog.h"
#include "data/Dataset.h"
#include "admin/logic/Operators.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OperatorListDialog::OperatorListDialog(QWidget *parent) : Form(parent, u"Fyhsz1"_s)
{
    setWindowTitle(u"操作员设置"_s);
    operatorsGrid = new DbGrid(this, u"DBGrid1"_s);
    operatorsGrid->addColumn(u"yhmc"_s, u"用户名称"_s, 150);
    operatorsGrid->addColumn(u"yhmm"_s, u"用户密码"_s, 108);
    operatorsGrid->setColumnMasked(u"yhmm"_s, true);
    operatorsGrid->setDataSource(DM1->operatorsModel);

    addButton = AdminUi::button(this, u"BitBtn1"_s, u"新增"_s);
    deleteButton = AdminUi::button(this, u"BitBtn3"_s, u"删除"_s);
    modifyButton = AdminUi::button(this, u"BitBtn2"_s, u"修改"_s);
    rightsButton = AdminUi::button(this, u"BitBtn4"_s, u"权限"_s);
    closeButton = AdminUi::button(this, u"BitBtn5"_s, u"关闭"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {addButton, deleteButton, modifyButton, rightsButton, closeButton}) {
        b->setMinimumWidth(50);
        buttons->addWidget(b);
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(operatorsGrid, 1);
    v->addLayout(buttons);
    resize(292, 453);

    connect(addButton, &QPushButton::clicked, this, [this] { guarded([this] { addOperator(); }); });
    connect(modifyButton, &QPushButton::clicked, this, [this] { guarded([this] { changePassword(); }); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { guarded([this] { deleteOperator(); }); });
    connect(rightsButton, &QPushButton::clicked, this, [this] { guarded([this] { editRights(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row goes through the modify button's click, so it runs the same handler
    // and checks.
    connect(operatorsGrid, &DbGrid::rowDoubleClicked, modifyButton, &QPushButton::click);
    setEscapeButton(closeButton);
}

void OperatorListDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    guarded([this] { FormShow(); });
}

// Reopening on each show picks up operators added or deleted since the last show.
void OperatorListDialog::FormShow() { DM1->operators->reopen(u"SELECT * FROM yhsz"_s); }

void OperatorListDialog::addOperator()
{
    OperatorDialog dlg(this);
    dlg.prepare(OperatorDialog::Mode::Add);
    Modal::run(&dlg);
}

void OperatorListDialog::changePassword()
{
    Dataset *q = DM1->operators;
    // With the query closed or without rows there is no current operator to hand to the dialog.
    if (!q->isOpen() || q->recordCount() < 1) {
        Msg::warning(u"没有操作员可修改！"_s);
        return;
    }
    OperatorDialog dlg(this);
    // The dialog gets the current row's name and shows it read-only.
    dlg.prepare(OperatorDialog::Mode::Modify, q->text(u"yhmc"_s));
    Modal::run(&dlg);
}

void OperatorListDialog::deleteOperator()
{
    Dataset *q = DM1->operators;
    if (!q->isOpen() || q->recordCount() < 1) {
        Msg::warning(u"没有操作员可删除！"_s);
        return;
    }
    const QString name = q->text(u"yhmc"_s);
    // The administrator's row is refused before any confirmation is asked.
    if (name == Session::administratorName()) {
        Msg::warning(u"不可删除“系统管理员”！"_s);
        return;
    }
    if (!Msg::confirm(u"确实要删除此操作员吗？"_s))
        return;
    // Removes the current row of DM1->operators, the one whose name was checked above.
    Operators::removeCurrent(*DM1);
}

void OperatorListDialog::editRights()
{
    PermissionDialog dlg(this);
    Modal::run(&dlg);
}
