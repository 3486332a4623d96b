#include "SupplierPicker.h"
#include "PartyColumns.h"
#include "SupplierDialog.h"
#include "data/dataset/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"
#include "ui/Selection.h"

using namespace Qt::StringLiterals;

SupplierPicker::SupplierPicker(QWidget *parent)
    : SearchPicker(parent, u"TFghs2"_s, u"选择厂商资料"_s, DM1->suppliersModel, {u"按厂商名称名称"_s, u"Edit1"_s},
                   {u"按联系地址查询"_s, u"Edit2"_s}, u"没有厂商可选择！"_s)
{
    Edit1 = panel->search1;
    Edit2 = panel->search2;
    PartyColumns::suppliers(DBGrid1);
}

QString SupplierPicker::receivingEdit(const QString &tag)
{
    static const QHash<QString, QString> edits = {
        {u"tjcg"_s, u"Edit1"_s},    // purchase entry
        {u"tjyffx"_s, u"Edit1"_s},  // payable entry
        {u"xgkc3"_s, u"ghs"_s},     // restock window
    };
    return edits.value(tag);
}

Query SupplierPicker::statement() const
{
    Conditions c;
    c.like(u"mc"_s, Edit1->text()).likeIfAny(u"lxdz"_s, Edit2->text());
    return c.query({u"SELECT * FROM ghs"_s}, {u"order by id"_s});
}

void SupplierPicker::select()
{
    const QString edit = receivingEdit(tag());
    if (!edit.isEmpty())
        Selection::write(tag(), {{edit, dataset()->text(u"mc"_s)}});
    accept();
}

void SupplierPicker::add() { SupplierDialog::addSuppliers(this); }
