/*
 * Builds the goods price list printout 商品价格表: code, category, goods name, unit and sale price. The
 * name column is the widest at 72, and no totals or summary text are set.
 */
#include "Udysp1.h"

using namespace Qt::StringLiterals;

QPointer<TFdysp1> Fdysp1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"商品价格表"_s;
    d.columns = {
        TFdyList::column(1, u"编码"_s, u"txm"_s, 38, TFdyList::Code),
        TFdyList::column(2, u"类别"_s, u"lb"_s, 30, TFdyList::Text),
        TFdyList::column(3, u"商品名称"_s, u"ppgg"_s, 72, TFdyList::Text),
        TFdyList::column(4, u"单位"_s, u"dw"_s, 20, TFdyList::Code),
        TFdyList::column(5, u"销售单价"_s, u"xj"_s, 30, TFdyList::Number)
    };
    return d;
}

TFdysp1::TFdysp1(QObject *parent) : TFdyList(u"TFdysp1"_s, layoutDesign(), parent) {}
