#include "Utjcg1.h"
#include "Ucgfx1.h"
#include "masterdata/Ughs2.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

TFtjcg1::TFtjcg1(TFcgfx1 *list)
    : StockEntry(list, {.kind = StockPostings::Kind::Purchase,
                        .name = u"TFtjcg1"_s,
                        .tag = u"tjcg"_s,
                        .party = u"厂商"_s,
                        .partyHint = u"选择厂商"_s,
                        .partyEmpty = u"厂商不可为空！"_s,
                        .what = u"采购"_s,
                        .returns = true})
{
}

void TFtjcg1::pickParty()
{
    TFghs2 picker(this);
    picker.setTag(u"tjcg"_s);
    Modal::run(&picker);
}
