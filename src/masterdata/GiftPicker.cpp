/*
 * Lets the user pick one gift from table zp, narrowed by code and name. statement turns the two
 * search texts into LIKE conditions on txm and ppgg. select sends the current row to the opener
 * through picked and closes the picker; add opens the gift entry.
 */
#include "GiftPicker.h"
#include "GiftDialog.h"
#include "data/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

GiftPicker::GiftPicker(QWidget *parent)
    : SearchPicker(parent, u"TFzp2"_s, u"选择赠品资料"_s, DM1->giftsModel, {u"按增品编码查询"_s, u"Edit1"_s},
                   {u"按赠品名称查询"_s, u"Edit2"_s}, u"没有增品可选择！"_s)
{
    // search1 is the code box because the code spec is passed first to SearchPicker; GoodsPicker
    // gives the order the other way round.
    codeSearch = panel->search1;
    nameSearch = panel->search2;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 110, Qt::AlignCenter);
    grid->addColumn(u"ppgg"_s, u"赠品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 52, Qt::AlignCenter);
    grid->addColumn(u"sl"_s, u"库存数量"_s, 80, right);
    grid->addColumn(u"jfjs"_s, u"所需积分"_s, 80, right);
}

Query GiftPicker::statement() const
{
    Conditions c;
    // Each like() adds one condition and returns the Conditions, so both calls chain.
    c.like(u"txm"_s, codeSearch->text()).like(u"ppgg"_s, nameSearch->text());
    return c.query({u"SELECT * FROM zp"_s}, {u"order by id"_s});
}

void GiftPicker::select()
{
    const Dataset *zp = dataset();
    // picked is emitted before accept, so the opener receives the gift while the picker is still
    // open; points comes from jfjs.
    emit picked({zp->text(u"txm"_s), zp->text(u"ppgg"_s), zp->text(u"dw"_s), zp->text(u"jfjs"_s)});
    accept();
}

void GiftPicker::add() { GiftDialog::addGifts(this); }
