/*
 * Builds the suppliers list printout 厂商信息表 from four columns (name, contact person, contact
 * details and address) and passes it to TFdyList. No totals or summary text are set, and Fdyghs1
 * is the shared pointer to the instance.
 */
#include "Udyghs1.h"

using namespace Qt::StringLiterals;

QPointer<TFdyghs1> Fdyghs1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"厂商信息表"_s;
    d.columns = {
        TFdyList::column(1, u"名称"_s, u"mc"_s, 55, TFdyList::Text),
        TFdyList::column(2, u"联系人"_s, u"lxr"_s, 30, TFdyList::Text),
        TFdyList::column(3, u"联系方式"_s, u"lxdh"_s, 40, TFdyList::Code),
        TFdyList::column(4, u"联系地址"_s, u"lxdz"_s, 65, TFdyList::Text)
    };
    return d;
}

TFdyghs1::TFdyghs1(QObject *parent) : TFdyList(u"TFdyghs1"_s, layoutDesign(), parent) {}
