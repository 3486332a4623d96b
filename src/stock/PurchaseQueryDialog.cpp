#include "PurchaseQueryDialog.h"
#include "PurchaseListWindow.h"
#include "ui/Conditions.h"
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

PurchaseQueryDialog::PurchaseQueryDialog(PurchaseListWindow *list)
    : DocumentListQuery(list, u"TFcxcg1"_s, u"类型"_s, {u"全部"_s, u"进货"_s, u"退货"_s})
{
    Edit4 = addEdit(u"厂商"_s, u"Edit4"_s);
    Edit1 = addEdit(u"编码"_s, u"Edit1"_s);
    Edit2 = addEdit(u"商品名称"_s, u"Edit2"_s);
    Edit3 = addEdit(u"员工"_s, u"Edit3"_s);
    finish(Edit4, Edit1, Edit3);
}

Query PurchaseQueryDialog::conditions() const
{
    // Every row the four texts match, a blank text matching any value but no empty column.
    Conditions c;
    c.like(u"ghs"_s, Edit4->text()).like(u"txm"_s, Edit1->text()).like(u"ppgg"_s, Edit2->text());
    c.like(u"jsr"_s, Edit3->text());
    if (ComboBox1->currentIndex() == 1)
        c.raw(u"sl>0"_s);
    else if (ComboBox1->currentIndex() == 2)
        c.raw(u"sl<0"_s);
    dateLine(c);
    return c.query({});
}
