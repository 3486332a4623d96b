#include "StockMoveQueryDialog.h"
#include "StockMoveList.h"
#include "ui/Conditions.h"
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

StockMoveQueryDialog::StockMoveQueryDialog(StockMoveList *list)
    : DocumentListQuery(list, u"TFcxrk1"_s, u"审　核"_s, {u"全部"_s, u"已审核"_s, u"未审核"_s})
{
    ST1->setText(list->traits().table);
    Edit4 = addEdit(u"类　型"_s, u"Edit4"_s);
    Edit1 = addEdit(u"编码"_s, u"Edit1"_s);
    Edit2 = addEdit(u"商品名称"_s, u"Edit2"_s);
    Edit3 = addEdit(u"员工"_s, u"Edit3"_s);
    finish(Edit1, Edit1, Edit3);
}

Query StockMoveQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"lx"_s, Edit4->text()).like(u"txm"_s, Edit1->text()).like(u"ppgg"_s, Edit2->text());
    c.like(u"jsr"_s, Edit3->text());
    auditLine(c);
    dateLine(c);
    return c.query({});
}
