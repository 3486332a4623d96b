/*
 * Describes the points exchange list. It has seven numbered columns, from date and code through
 * quantity to the member's card number and name, each with a dataset field, width and kind, one
 * totalled position and a summary label. The constructor passes this design to TFdyList.
 */
#include "Udydui1.h"

using namespace Qt::StringLiterals;

QPointer<TFdydui1> Fdydui1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"兑换赠品明细表"_s;
    d.columns = {
        TFdyList::column(1, u"日期"_s, u"rq"_s, 24, TFdyList::Code),
        TFdyList::column(2, u"编码"_s, u"txm"_s, 32, TFdyList::Code),
        TFdyList::column(3, u"赠品名称"_s, u"ppgg"_s, 46, TFdyList::Text),
        TFdyList::column(4, u"单位"_s, u"dw"_s, 14, TFdyList::Code),
        TFdyList::column(5, u"数量"_s, u"sl"_s, 18, TFdyList::Number),
        TFdyList::column(6, u"会员卡号"_s, u"hybm"_s, 24, TFdyList::Code),
        TFdyList::column(7, u"会员姓名"_s, u"hymc"_s, 32, TFdyList::Text)
    };
    d.totals = {4};
    d.summaryText = u"总计"_s;
    return d;
}

TFdydui1::TFdydui1(QObject *parent) : TFdyList(u"TFdydui1"_s, layoutDesign(), parent) {}
