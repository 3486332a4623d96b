#include "Ucxxs1.h"
#include "Uxsfx1.h"

using namespace Qt::StringLiterals;

TFcxxs1::TFcxxs1(TFxsfx1 *list) : LineQueryDialog(list, u"TFcxxs1"_s, salesLines(), u"按条件查询"_s, false), m_list(list) {}

void TFcxxs1::query()
{
    m_list->query(filter().conditions(source()));
    accept();
}
