/*
 * Describes the purchase payment list: five numbered columns for date, number, maker, handler and
 * payment, each with a dataset field, width and kind, plus one totalled position and a summary
 * label. The constructor passes the design to TFdyList.
 */
#include "Udyfkfx1.h"

using namespace Qt::StringLiterals;

QPointer<TFdyfkfx1> Fdyfkfx1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"采购付款明细表"_s;
    d.columns = {
        TFdyList::column(1, u"日期"_s, u"rq"_s, 26, TFdyList::Code),
        TFdyList::column(2, u"单号"_s, u"dh"_s, 40, TFdyList::Code),
        TFdyList::column(3, u"厂商"_s, u"ghs"_s, 54, TFdyList::Text),
        TFdyList::column(4, u"经办人"_s, u"jsr"_s, 30, TFdyList::Text),
        TFdyList::column(5, u"付款"_s, u"je"_s, 40, TFdyList::Number)
    };
    d.totals = {4};
    d.summaryText = u"总计"_s;
    return d;
}

TFdyfkfx1::TFdyfkfx1(QObject *parent) : TFdyList(u"TFdyfkfx1"_s, layoutDesign(), parent) {}
