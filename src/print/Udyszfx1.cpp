/*
 * Builds the other income and expenses printout 其他收支明细表, with one row per entry: date, category,
 * item, income, expense and handler. The layout is passed to TFdyList as TFdyszfx1.
 */
#include "Udyszfx1.h"

using namespace Qt::StringLiterals;

QPointer<TFdyszfx1> Fdyszfx1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"其他收支明细表"_s;
    d.columns = {
        TFdyList::column(1, u"日期"_s, u"rq"_s, 26, TFdyList::Code),
        TFdyList::column(2, u"类别"_s, u"lb"_s, 30, TFdyList::Text),
        TFdyList::column(3, u"项目"_s, u"xm"_s, 44, TFdyList::Text),
        TFdyList::column(4, u"收入额"_s, u"se"_s, 30, TFdyList::Number),
        TFdyList::column(5, u"支出额"_s, u"ze"_s, 30, TFdyList::Number),
        TFdyList::column(6, u"经办人"_s, u"jsr"_s, 30, TFdyList::Text)
    };
    // Counting from zero, {3, 4} are the income and expense columns, and they are summed under 总计.
    d.totals = {3, 4};
    d.summaryText = u"总计"_s;
    return d;
}

TFdyszfx1::TFdyszfx1(QObject *parent) : TFdyList(u"TFdyszfx1"_s, layoutDesign(), parent) {}
