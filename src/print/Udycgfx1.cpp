/*
 * Describes the purchase detail list for the shared list layout. The design holds the title, seven
 * numbered columns each with a heading, a dataset field, a width and a kind, the totalled column
 * positions and the summary label. The constructor passes this design to TFdyList under its object
 * name.
 */
#include "Udycgfx1.h"

using namespace Qt::StringLiterals;

QPointer<TFdycgfx1> Fdycgfx1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"采购明细表"_s;
    d.columns = {
        TFdyList::column(1, u"日期"_s, u"rq"_s, 24, TFdyList::Code),
        TFdyList::column(2, u"编码"_s, u"txm"_s, 34, TFdyList::Code),
        TFdyList::column(3, u"商品名称"_s, u"ppgg"_s, 58, TFdyList::Text),
        TFdyList::column(4, u"单位"_s, u"dw"_s, 14, TFdyList::Code),
        TFdyList::column(5, u"数量"_s, u"sl"_s, 18, TFdyList::Number),
        TFdyList::column(6, u"单价"_s, u"jg"_s, 20, TFdyList::Number),
        TFdyList::column(7, u"金额"_s, u"je"_s, 22, TFdyList::Number)
    };
    d.totals = {4, 6};
    d.summaryText = u"总计"_s;
    return d;
}

TFdycgfx1::TFdycgfx1(QObject *parent) : TFdyList(u"TFdycgfx1"_s, layoutDesign(), parent) {}
