/*
 * Builds the employee commission printout 员工提成表: the employee followed by sales-based,
 * amount-based and total commission. Every amount column is summed, since {1, 2, 3} counts from
 * zero.
 */
#include "Udyxstj2.h"

using namespace Qt::StringLiterals;

QPointer<TFdyxstj2> Fdyxstj2;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"员工提成表"_s;
    d.columns = {
        TFdyList::column(1, u"员工"_s, u"yuangong"_s, 55, TFdyList::Text),
        TFdyList::column(2, u"销售提成额"_s, u"sltc"_s, 45, TFdyList::Number),
        TFdyList::column(3, u"金额提成额"_s, u"jetc"_s, 45, TFdyList::Number),
        TFdyList::column(4, u"总提成额"_s, u"ztc"_s, 45, TFdyList::Number)
    };
    d.totals = {1, 2, 3};
    d.summaryText = u"总计"_s;
    return d;
}

TFdyxstj2::TFdyxstj2(QObject *parent) : TFdyList(u"TFdyxstj2"_s, layoutDesign(), parent) {}
