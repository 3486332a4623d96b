/*
 * Builds the purchase query form and turns it into one Query: a like-match on supplier, code,
 * goods name and handler, the kind choice as a sign test on the quantity, and the date range.
 */
#include "PurchaseQueryDialog.h"
#include "PurchaseListWindow.h"
#include "ui/Conditions.h"
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

PurchaseQueryDialog::PurchaseQueryDialog(PurchaseListWindow *list)
    : DocumentListQuery(list, u"TFcxcg1"_s, u"类型"_s, {u"全部"_s, u"进货"_s, u"退货"_s})
{
    supplierEdit = addEdit(u"厂商"_s, u"Edit4"_s);
    codeEdit = addEdit(u"编码"_s, u"Edit1"_s);
    goodsNameEdit = addEdit(u"商品名称"_s, u"Edit2"_s);
    employeeEdit = addEdit(u"员工"_s, u"Edit3"_s);
    finish(supplierEdit, codeEdit, employeeEdit);
}

Query PurchaseQueryDialog::conditions() const
{
    // Every row the four texts match, a blank text matching any value but no empty column.
    Conditions c;
    c.like(u"ghs"_s, supplierEdit->text()).like(u"txm"_s, codeEdit->text()).like(u"ppgg"_s, goodsNameEdit->text());
    c.like(u"jsr"_s, employeeEdit->text());
    // The combo's indexes follow the list given to the base: 0 全部 adds nothing, 1 进货 keeps
    // positive quantities, 2 退货 negative ones, so a zero quantity shows only under 全部.
    if (kindCombo->currentIndex() == 1)
        c.raw(u"sl>0"_s);
    else if (kindCombo->currentIndex() == 2)
        c.raw(u"sl<0"_s);
    dateLine(c);
    return c.query({});
}
