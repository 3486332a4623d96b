/*
 * Builds the supplier picker on the shared search picker. The first search edit narrows by name
 * and the second by address. Picking emits the current row's mc and closes the picker.
 */
#include "SupplierPicker.h"
#include "PartyColumns.h"
#include "SupplierDialog.h"
#include "data/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

SupplierPicker::SupplierPicker(QWidget *parent)
    : SearchPicker(parent, u"TFghs2"_s, u"选择厂商资料"_s, DM1->suppliersModel, {u"按厂商名称名称"_s, u"Edit1"_s},
                   {u"按联系地址查询"_s, u"Edit2"_s}, u"没有厂商可选择！"_s)
{
    nameSearch = panel->search1;
    addressSearch = panel->search2;
    PartyColumns::suppliers(grid);
}

Query SupplierPicker::statement() const
{
    Conditions c;
    // The name always goes in through like() and the address through likeIfAny(). Rows come in id
    // order.
    c.like(u"mc"_s, nameSearch->text()).likeIfAny(u"lxdz"_s, addressSearch->text());
    return c.query({u"SELECT * FROM ghs"_s}, {u"order by id"_s});
}

void SupplierPicker::select()
{
    emit picked(dataset()->text(u"mc"_s));
    accept();
}

// The picker's add opens the same add dialog that the supplier list uses.
void SupplierPicker::add() { SupplierDialog::addSuppliers(this); }
