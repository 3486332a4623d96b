/*
 * Builds the exchange query form on DocumentListQuery and turns it into one Query: a like-match on
 * member card, gift code, gift name and handler, then the audit choice and the date range.
 */
#include "PointsExchangeQueryDialog.h"
#include "PointsExchangeListWindow.h"
#include "ui/Conditions.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

PointsExchangeQueryDialog::PointsExchangeQueryDialog(PointsExchangeListWindow *list)
    : DocumentListQuery(list, u"TFcxdui1"_s, u"审核"_s, {u"全部"_s, u"未审核"_s, u"已审核"_s})
{
    memberEdit = addEdit(u"会员"_s, u"Edit4"_s);
    giftCodeEdit = addEdit(u"编码"_s, u"Edit1"_s);
    giftNameEdit = addEdit(u"赠品名称"_s, u"Edit2"_s);
    employeeEdit = addEdit(u"员工"_s, u"Edit3"_s);
    finish(memberEdit, giftCodeEdit, employeeEdit);
}

Query PointsExchangeQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"hybm"_s, memberEdit->text())
        .like(u"txm"_s, giftCodeEdit->text())
        .like(u"ppgg"_s, giftNameEdit->text())
        .like(u"jsr"_s, employeeEdit->text());
    // The audit line reads the 全部/未审核/已审核 choice given to the base constructor; the date line
    // follows it.
    auditLine(c);
    dateLine(c);
    return c.query({});
}
