#include "PointsExchangeQueryDialog.h"
#include "PointsExchangeListWindow.h"
#include "ui/Conditions.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

PointsExchangeQueryDialog::PointsExchangeQueryDialog(PointsExchangeListWindow *list)
    : DocumentListQuery(list, u"TFcxdui1"_s, u"审核"_s, {u"全部"_s, u"未审核"_s, u"已审核"_s})
{
    Edit4 = addEdit(u"会员"_s, u"Edit4"_s);
    Edit1 = addEdit(u"编码"_s, u"Edit1"_s);
    Edit2 = addEdit(u"赠品名称"_s, u"Edit2"_s);
    Edit3 = addEdit(u"员工"_s, u"Edit3"_s);
    finish(Edit4, Edit1, Edit3);
}

Query PointsExchangeQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"hybm"_s, Edit4->text())
        .like(u"txm"_s, Edit1->text())
        .like(u"ppgg"_s, Edit2->text())
        .like(u"jsr"_s, Edit3->text());
    auditLine(c);
    dateLine(c);
    return c.query({});
}
