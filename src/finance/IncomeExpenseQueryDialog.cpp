/*
 * Builds the query for other income and expenses: like-conditions on item and employee, a category
 * condition only when something other than 全部 is chosen, and the base date line.
 */
#include "IncomeExpenseQueryDialog.h"
#include "ui/Conditions.h"
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

IncomeExpenseQueryDialog::IncomeExpenseQueryDialog(DocumentList *list)
    : DocumentListQuery(list, u"TFcxszfx1"_s, u"类别"_s, {u"全部"_s, u"收入"_s, u"支出"_s})
{
    itemEdit = addEdit(u"收支项目"_s, u"Edit1"_s);
    employeeEdit = addEdit(u"员工"_s, u"Edit2"_s);
    finish(itemEdit, itemEdit, employeeEdit);
    setFixedSize(sizeHint().expandedTo(QSize(482, 183)));
}

Query IncomeExpenseQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"xm"_s, itemEdit->text()).like(u"jsr"_s, employeeEdit->text());
    // Index 0 is 全部, which adds no category condition.
    if (kindCombo->currentIndex() > 0)
        c.equals(u"lb"_s, kindCombo->currentText());
    dateLine(c);
    return c.query({});
}
