/*
 * Builds the sales bills printout 销售单据明细表, with one row per bill: date, bill number, member card,
 * member name, total quantity and total amount.
 */
#include "Udyxsgl1.h"

using namespace Qt::StringLiterals;

QPointer<TFdyxsgl1> Fdyxsgl1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"销售单据明细表"_s;
    d.columns = {
        TFdyList::column(1, u"日期"_s, u"rq"_s, 26, TFdyList::Code),
        TFdyList::column(2, u"单号"_s, u"dh"_s, 40, TFdyList::Code),
        TFdyList::column(3, u"会员卡号"_s, u"hybm"_s, 28, TFdyList::Code),
        TFdyList::column(4, u"会员姓名"_s, u"hymc"_s, 36, TFdyList::Text),
        TFdyList::column(5, u"合计数量"_s, u"hjsl"_s, 28, TFdyList::Number),
        TFdyList::column(6, u"合计金额"_s, u"hjje"_s, 32, TFdyList::Number)
    };
    // Counting from zero in the column list, {4, 5} sum the bills' total quantity and total
    // amount.
    d.totals = {4, 5};
    d.summaryText = u"总计"_s;
    return d;
}

TFdyxsgl1::TFdyxsgl1(QObject *parent) : TFdyList(u"TFdyxsgl1"_s, layoutDesign(), parent) {}
