#include "GiftPicker.h"
#include "GiftDialog.h"
#include "data/dataset/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Selection.h"

using namespace Qt::StringLiterals;

GiftPicker::GiftPicker(QWidget *parent)
    : SearchPicker(parent, u"TFzp2"_s, u"选择赠品资料"_s, DM1->giftsModel, {u"按增品编码查询"_s, u"Edit1"_s},
                   {u"按赠品名称查询"_s, u"Edit2"_s}, u"没有增品可选择！"_s)
{
    Edit1 = panel->search1;
    Edit2 = panel->search2;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, Qt::AlignCenter);
    DBGrid1->addColumn(u"ppgg"_s, u"赠品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 52, Qt::AlignCenter);
    DBGrid1->addColumn(u"sl"_s, u"库存数量"_s, 80, right);
    DBGrid1->addColumn(u"jfjs"_s, u"所需积分"_s, 80, right);
}

Query GiftPicker::statement() const
{
    Conditions c;
    c.like(u"txm"_s, Edit1->text()).like(u"ppgg"_s, Edit2->text());
    return c.query({u"SELECT * FROM zp"_s}, {u"order by id"_s});
}

void GiftPicker::select()
{
    if (tag() == u"tjdui"_s) {
        Dataset *zp = dataset();
        Selection::write(tag(), {{u"Edit4"_s, zp->text(u"txm"_s)}, {u"Edit5"_s, zp->text(u"ppgg"_s)},
                                 {u"Edit6"_s, zp->text(u"dw"_s)}, {u"Edit7"_s, zp->text(u"jfjs"_s)}});
    }
    accept();
}

void GiftPicker::add() { GiftDialog::addGifts(this); }

void GiftPicker::closing()
{
    if (tag() == u"tjdui"_s)
        Selection::write(tag(), {{u"SAO"_s, u"sao"_s}});
}
