/*
 * Builds the gifts stock printout 赠品库存表: code, gift name, unit, stock quantity and the points
 * needed for each gift.
 */
#include "Udyzp1.h"

using namespace Qt::StringLiterals;

QPointer<TFdyzp1> Fdyzp1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"赠品库存表"_s;
    d.columns = {
        TFdyList::column(1, u"编码"_s, u"txm"_s, 38, TFdyList::Code),
        TFdyList::column(2, u"赠品名称"_s, u"ppgg"_s, 70, TFdyList::Text),
        TFdyList::column(3, u"单位"_s, u"dw"_s, 20, TFdyList::Code),
        TFdyList::column(4, u"库存数量"_s, u"sl"_s, 30, TFdyList::Number),
        TFdyList::column(5, u"所需积分"_s, u"jfjs"_s, 32, TFdyList::Number)
    };
    // Only the stock quantity (position 3 counting from zero) is summed; the points column is not.
    d.totals = {3};
    d.summaryText = u"总计"_s;
    return d;
}

TFdyzp1::TFdyzp1(QObject *parent) : TFdyList(u"TFdyzp1"_s, layoutDesign(), parent) {}
