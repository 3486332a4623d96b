/*
 * Builds the members list printout 会员信息表 with card number, name, sex, level, discount and contact
 * columns. No totals or summary text are set here, so nothing is summed. The layout goes to
 * TFdyList under the name TFdykh1.
 */
#include "Udykh1.h"

using namespace Qt::StringLiterals;

QPointer<TFdykh1> Fdykh1;

static TFdyList::Design layoutDesign()
{
    TFdyList::Design d;
    d.title = u"会员信息表"_s;
    d.columns = {
        TFdyList::column(1, u"卡号"_s, u"bm"_s, 30, TFdyList::Code),
        TFdyList::column(2, u"姓名"_s, u"mc"_s, 40, TFdyList::Text),
        TFdyList::column(3, u"性别"_s, u"xb"_s, 18, TFdyList::Code),
        TFdyList::column(4, u"等级"_s, u"dj"_s, 32, TFdyList::Text),
        TFdyList::column(5, u"折扣"_s, u"zk"_s, 20, TFdyList::Number),
        TFdyList::column(6, u"联系方式"_s, u"lxdh"_s, 50, TFdyList::Code)
    };
    return d;
}

TFdykh1::TFdykh1(QObject *parent) : TFdyList(u"TFdykh1"_s, layoutDesign(), parent) {}
