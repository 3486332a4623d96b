/*
 * Builds the stock list printout 商品库存表, with one row per goods item: code, name, unit, stock
 * quantity, stock unit price and stock amount. The layout is handed to TFdyList when TFdykc1 is
 * constructed.
 */
#include "Udykc1.h"

using namespace Qt::StringLiterals;

QPointer<TFdykc1> Fdykc1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"商品库存表"_s;
    d.columns = {
        TFdyList::column(1, u"编码"_s, u"txm"_s, 36, TFdyList::Code),
        TFdyList::column(2, u"商品名称"_s, u"ppgg"_s, 62, TFdyList::Text),
        TFdyList::column(3, u"单位"_s, u"dw"_s, 16, TFdyList::Code),
        TFdyList::column(4, u"库存数量"_s, u"kcsl"_s, 24, TFdyList::Number),
        TFdyList::column(5, u"库存单价"_s, u"kcjg"_s, 24, TFdyList::Number),
        TFdyList::column(6, u"库存金额"_s, u"kcje"_s, 28, TFdyList::Number)
    };
    // Counting from zero in the column list, {3, 5} are the stock quantity and the stock amount,
    // so the unit price is never summed.
    d.totals = {3, 5};
    d.summaryText = u"总计"_s;
    return d;
}

TFdykc1::TFdykc1(QObject *parent) : TFdyList(u"TFdykc1"_s, layoutDesign(), parent) {}
