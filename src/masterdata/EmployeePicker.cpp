/*
 * Picks an employee from yg by name and department text; select emits the current row's xm and
 * closes.
 */
#include "EmployeePicker.h"
#include "PartyColumns.h"
#include "EmployeeDialog.h"
#include "data/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

EmployeePicker::EmployeePicker(QWidget *parent)
    : SearchPicker(parent, u"TFyg2"_s, u"选择员工资料"_s, DM1->employeesModel, {u"按姓名查询"_s, u"Edit1"_s},
                   {u"按部门查询"_s, u"Edit2"_s}, u"没有员工可选择！"_s)
{
    nameSearch = panel->search1;
    departmentSearch = panel->search2;
    PartyColumns::employees(grid);
}

Query EmployeePicker::statement() const
{
    Conditions c;
    c.like(u"xm"_s, nameSearch->text()).likeIfAny(u"bm"_s, departmentSearch->text());
    // The conditions go between the SELECT on yg and the ordering by id.
    return c.query({u"SELECT * FROM yg"_s}, {u"order by id"_s});
}

void EmployeePicker::select()
{
    // The name is read from the current row before accept closes the picker.
    emit picked(dataset()->text(u"xm"_s));
    accept();
}

// New employees are added with the picker as parent, into the same employees dataset.
void EmployeePicker::add() { EmployeeDialog::addEmployees(this); }
