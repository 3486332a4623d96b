/*
 * An entry form for one employee: edits plus a sex combo. fieldMap ties each widget to a yg
 * column. saving() sets the checks a save must pass: name and sex required, and the name unique in
 * yg. The add path stays open and calls clearForNext after each save; the list window's modify
 * fills the fields through fieldMap.
 */
#include "EmployeeDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QPushButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

using namespace Qt::StringLiterals;

EmployeeDialog::EmployeeDialog(QWidget *parent) : EntryDialog(parent, u"TFtjyg1"_s)
{
    nameEdit = addEdit(u"姓名"_s, u"Edit1"_s);
    // The combo is editable, so other text can be typed, but typed text is never added to its
    // list.
    sexCombo = new QComboBox(this);
    sexCombo->setObjectName(u"ComboBox1"_s);
    sexCombo->setEditable(true);
    sexCombo->setInsertPolicy(QComboBox::NoInsert);
    sexCombo->addItems({u"男"_s, u"女"_s});
    // The row count is read before adding, so the label and combo take the next free grid row,
    // after the name edit.
    const int r = fields()->rowCount();
    auto *l = new QLabel(u"性别"_s, this);
    l->setBuddy(sexCombo);
    fields()->addWidget(l, r, 0, Qt::AlignRight);
    fields()->addWidget(sexCombo, r, 1);
    positionEdit = addEdit(u"职务"_s, u"Edit2"_s);
    departmentEdit = addEdit(u"部门"_s, u"Edit3"_s);
    phoneEdit = addEdit(u"电话"_s, u"Edit4"_s);
    addressEdit = addEdit(u"住址"_s, u"Edit5"_s);
    salaryEdit = addNumber(u"基本工资"_s, u"Edit6"_s);
    idCardEdit = addEdit(u"身份证号"_s, u"Edit7"_s);
    // Only digits are accepted, in any number, including none.
    idCardEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), idCardEdit));
    remarkEdit = addEdit(u"备注说明"_s, u"Edit8"_s);
    // The combo was placed by hand, so the tab order through it is set explicitly: name, sex,
    // position.
    setTabOrder(nameEdit, sexCombo);
    setTabOrder(sexCombo, positionEdit);
    // Enter in the last field saves, as the save button would.
    onEnter(remarkEdit, [this] { saveButton->click(); });
    fieldMap()
        .text(u"xm"_s, nameEdit)
        .combo(u"xb"_s, sexCombo)
        .text(u"zw"_s, positionEdit)
        .text(u"bm"_s, departmentEdit)
        .text(u"dh"_s, phoneEdit)
        .text(u"dz"_s, addressEdit)
        .number(u"jbgz"_s, salaryEdit)
        .text(u"sfz"_s, idCardEdit)
        .text(u"bz"_s, remarkEdit);
    // Saving writes into the employees dataset. It stops with the given message when the name or
    // sex is empty, or when the name already exists in yg.
    saving()
        .into(DM1->employees)
        .require(nameEdit, u"姓名不可为空！"_s)
        .require(sexCombo, u"性别不可为空！"_s)
        .unique(u"yg"_s, {{u"xm"_s, nameEdit}}, u"员工不可重复！"_s);
}

void EmployeeDialog::addEmployees(QWidget *parent)
{
    EmployeeDialog dlg(parent);
    dlg.setWindowTitle(u"新增员工资料"_s);
    dlg.setMode(EntryDialog::Mode::Add);
    // Salary starts at 0 rather than empty for a number edit.
    dlg.salaryEdit->setText(u"0"_s);
    Modal::run(&dlg);
}

void EmployeeDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Focus goes to the name only for a show the program makes, not for one the window system
    // sends.
    if (!e->spontaneous())
        nameEdit->setFocus();
}

void EmployeeDialog::clearForNext()
{
    // The sex combo is left alone, so the next employee keeps the last sex chosen; salary is reset
    // to 0 like a fresh add.
    for (QLineEdit *e : {nameEdit, positionEdit, departmentEdit, phoneEdit, addressEdit, idCardEdit, remarkEdit})
        e->clear();
    salaryEdit->setText(u"0"_s);
    nameEdit->setFocus();
}
