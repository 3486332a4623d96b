/*
 * Builds the sales statistics printout 销售统计表: goods name, unit, quantity sold, amount sold, and a
 * grouping column numbered 6 (there is no column 5).
 */
#include "Udyxstj1.h"

using namespace Qt::StringLiterals;

QPointer<TFdyxstj1> Fdyxstj1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"销售统计表"_s;
    d.columns = {
        TFdyList::column(1, u"商品名称"_s, u"ppgg"_s, 70, TFdyList::Text),
        TFdyList::column(2, u"单位"_s, u"dw"_s, 20, TFdyList::Code),
        TFdyList::column(3, u"销售数量"_s, u"zsl"_s, 30, TFdyList::Number),
        TFdyList::column(4, u"销售金额"_s, u"zje"_s, 35, TFdyList::Number),
        TFdyList::column(6, u"分组"_s, u"fenzu"_s, 35, TFdyList::Text)
    };
    d.totals = {2, 3};
    d.summaryText = u"总　　计"_s;
    // Ties the grouping column to QRD6, and ownPreview off sends this list to a different preview
    // from the others.
    d.grouping = u"QRD6"_s;
    d.ownPreview = false;
    return d;
}

TFdyxstj1::TFdyxstj1(QObject *parent) : TFdyList(u"TFdyxstj1"_s, layoutDesign(), parent) {}
