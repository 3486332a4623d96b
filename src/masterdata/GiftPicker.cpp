#include "Uzp2.h"
#include "Utjzp1.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/TDM1.h"
#include "ui/DbGrid.h"
#include "ui/Selection.h"

using namespace Qt::StringLiterals;

TFzp2::TFzp2(QWidget *parent)
    : SearchPicker(parent, u"TFzp2"_s, u"选择赠品资料"_s, DM1->DSzp1, {u"按增品编码查询"_s, u"Edit1"_s},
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

QStringList TFzp2::statement() const
{
    return {u"SELECT * FROM zp"_s, u"where txm "_s + Sql::likeAny(Edit1->text()),
            u"and ppgg "_s + Sql::likeAny(Edit2->text()), u"order by id"_s};
}

void TFzp2::select()
{
    if (tag() == u"tjdui"_s) {
        Dataset *zp = dataset();
        Selection::write(tag(), {{u"Edit4"_s, zp->text(u"txm"_s)}, {u"Edit5"_s, zp->text(u"ppgg"_s)},
                                 {u"Edit6"_s, zp->text(u"dw"_s)}, {u"Edit7"_s, zp->text(u"jfjs"_s)}});
    }
    accept();
}

void TFzp2::add() { TFtjzp1::addGifts(this); }

void TFzp2::closing()
{
    if (tag() == u"tjdui"_s)
        Selection::write(tag(), {{u"SAO"_s, u"sao"_s}});
}
