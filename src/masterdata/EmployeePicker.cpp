#include "EmployeePicker.h"
#include "PartyColumns.h"
#include "EmployeeDialog.h"
#include "data/dataset/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"
#include "ui/Selection.h"

using namespace Qt::StringLiterals;

EmployeePicker::EmployeePicker(QWidget *parent)
    : SearchPicker(parent, u"TFyg2"_s, u"选择员工资料"_s, DM1->employeesModel, {u"按姓名查询"_s, u"Edit1"_s},
                   {u"按部门查询"_s, u"Edit2"_s}, u"没有员工可选择！"_s)
{
    Edit1 = panel->search1;
    Edit2 = panel->search2;
    PartyColumns::employees(DBGrid1);
}

QString EmployeePicker::receivingEdit(const QString &tag)
{
    static const QHash<QString, QString> edits = {
        {u"tjxs"_s, u"jsr"_s},      // sales bill entry
        {u"tjcg"_s, u"Edit2"_s},    // purchase entry
        {u"tjrk"_s, u"Edit2"_s},    // other stock-in entry
        {u"tjck"_s, u"Edit2"_s},    // other stock-out entry
        {u"tjdui"_s, u"Edit3"_s},   // points exchange entry
        {u"tjysfx"_s, u"Edit3"_s},  // receivable entry
        {u"tjskfx"_s, u"Edit5"_s},  // customer repayment entry
        {u"tjyffx"_s, u"Edit3"_s},  // payable entry
        {u"tjfkfx"_s, u"Edit5"_s},  // shop repayment entry
        {u"tjszfx"_s, u"Edit1"_s},  // other income and expense entry
    };
    return edits.value(tag);
}

Query EmployeePicker::statement() const
{
    Conditions c;
    c.like(u"xm"_s, Edit1->text()).likeIfAny(u"bm"_s, Edit2->text());
    return c.query({u"SELECT * FROM yg"_s}, {u"order by id"_s});
}

void EmployeePicker::select()
{
    const QString edit = receivingEdit(tag());
    if (!edit.isEmpty())
        Selection::write(tag(), {{edit, dataset()->text(u"xm"_s)}});
    accept();
}

void EmployeePicker::add() { EmployeeDialog::addEmployees(this); }
