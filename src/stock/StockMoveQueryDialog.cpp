/*
 * The query dialog shared by other stock-in and stock-out turns its fields into a query. It
 * matches LIKE on type, code, goods name and handler, then adds the audit-state and date
 * conditions.
 */
#include "StockMoveQueryDialog.h"
#include "StockMoveList.h"
#include "ui/Conditions.h"
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

StockMoveQueryDialog::StockMoveQueryDialog(StockMoveList *list)
    : DocumentListQuery(list, u"TFcxrk1"_s, u"审　核"_s, {u"全部"_s, u"已审核"_s, u"未审核"_s})
{
    // Shows the table of the list it was opened from, so one dialog serves both kinds.
    modeLabel->setText(list->traits().table);
    kindEdit = addEdit(u"类　型"_s, u"Edit4"_s);
    codeEdit = addEdit(u"编码"_s, u"Edit1"_s);
    goodsNameEdit = addEdit(u"商品名称"_s, u"Edit2"_s);
    employeeEdit = addEdit(u"员工"_s, u"Edit3"_s);
    finish(codeEdit, codeEdit, employeeEdit);
}

Query StockMoveQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"lx"_s, kindEdit->text()).like(u"txm"_s, codeEdit->text()).like(u"ppgg"_s, goodsNameEdit->text());
    c.like(u"jsr"_s, employeeEdit->text());
    auditLine(c);
    dateLine(c);
    return c.query({});
}
