#include "EmployeeDialog.h"
#include "data/dataset/Dataset.h"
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
    Edit1 = addEdit(u"姓名"_s, u"Edit1"_s);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({u"男"_s, u"女"_s});
    const int r = fields()->rowCount();
    auto *l = new QLabel(u"性别"_s, this);
    l->setBuddy(ComboBox1);
    fields()->addWidget(l, r, 0, Qt::AlignRight);
    fields()->addWidget(ComboBox1, r, 1);
    Edit2 = addEdit(u"职务"_s, u"Edit2"_s);
    Edit3 = addEdit(u"部门"_s, u"Edit3"_s);
    Edit4 = addEdit(u"电话"_s, u"Edit4"_s);
    Edit5 = addEdit(u"住址"_s, u"Edit5"_s);
    Edit6 = addNumber(u"基本工资"_s, u"Edit6"_s);
    Edit7 = addEdit(u"身份证号"_s, u"Edit7"_s);
    Edit7->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), Edit7));
    Edit8 = addEdit(u"备注说明"_s, u"Edit8"_s);
    setTabOrder(Edit1, ComboBox1);
    setTabOrder(ComboBox1, Edit2);
    onEnter(Edit8, [this] { BitBtn1->click(); });
    fieldMap()
        .text(u"xm"_s, Edit1)
        .combo(u"xb"_s, ComboBox1)
        .text(u"zw"_s, Edit2)
        .text(u"bm"_s, Edit3)
        .text(u"dh"_s, Edit4)
        .text(u"dz"_s, Edit5)
        .number(u"jbgz"_s, Edit6)
        .text(u"sfz"_s, Edit7)
        .text(u"bz"_s, Edit8);
    saving()
        .into(DM1->employees)
        .require(Edit1, u"姓名不可为空！"_s)
        .require(ComboBox1, u"性别不可为空！"_s)
        .unique(u"yg"_s, {{u"xm"_s, Edit1}}, u"员工不可重复！"_s);
}

void EmployeeDialog::addEmployees(QWidget *parent)
{
    EmployeeDialog dlg(parent);
    dlg.setWindowTitle(u"新增员工资料"_s);
    dlg.setMode(EntryDialog::Mode::Add);
    dlg.Edit6->setText(u"0"_s);
    Modal::run(&dlg);
}

void EmployeeDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        Edit1->setFocus();
}

void EmployeeDialog::clearForNext()
{
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8})
        e->clear();
    Edit6->setText(u"0"_s);
    Edit1->setFocus();
}
