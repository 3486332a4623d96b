#include "StockMoveList.h"
#include "StockEntry.h"
#include "Ucxrk1.h"
#include "data/TDM1.h"
#include "print/ListLayout.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

namespace {
bool in(StockPostings::Kind k) { return k == StockPostings::Kind::StockIn; }
} // namespace

StockMoveList::StockMoveList(StockPostings::Kind kind, const QString &name, const QString &caption, QWidget *parent)
    : DocumentList(name, caption, StockPostings::listOf(*DM1, kind), in(kind) ? DM1->DSrkfx1 : DM1->DSckfx1,
                   {.table = StockPostings::tableOf(kind), .sums = {u"sl"_s, u"je"_s}, .sumPanels = {2, 4}}, parent),
      m_kind(kind)
{
    StaticText1 = addLegend(Fonts::unaudited(), u"Shape1"_s, u"未审核数据"_s, u"StaticText1"_s, &Shape1);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"shbj"_s, u"审核"_s, 60, centre);
    DBGrid1->addColumn(u"rq"_s, u"日期"_s, 80, centre);
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 40, centre);
    DBGrid1->addColumn(u"sl"_s, u"数量"_s, 70, right);
    DBGrid1->addColumn(u"jg"_s, u"单价"_s, 70, right);
    DBGrid1->addColumn(u"je"_s, u"金额"_s, 90, right);
    DBGrid1->addColumn(u"lx"_s, u"类型"_s, 150);
    DBGrid1->addColumn(u"jsr"_s, u"经办人"_s, 80);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->tintColumns({u"sl"_s, u"je"_s});

    setTotalsBar({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), u"默认显示当天数据"_s},
                 {63, 474, 71, 71, 91, 50, 0});
    resize(1000, 560);
}

void StockMoveList::addRow()
{
    auto dlg = entry();
    dlg->setWindowTitle((in(m_kind) ? u"新增其他入库"_s : u"新增其他出库"_s));
    dlg->startAdd();
    Modal::run(dlg.get());
}

void StockMoveList::modifyRow()
{
    auto dlg = entry();
    dlg->setWindowTitle((in(m_kind) ? u"修改其他入库"_s : u"修改其他出库"_s));
    dlg->startModify();
    Modal::run(dlg.get());
}

void StockMoveList::unauditRow()
{
    if (StockPostings::unaudit(*DM1, m_kind) == StockPostings::Unaudit::AlreadyUnaudited)
        Msg::warning(u"数据已经反审！"_s);
}

void StockMoveList::openQuery()
{
    TFcxrk1 dlg(this);
    Modal::run(&dlg);
}

TFdyList *StockMoveList::printLayout() const { return Fdycgfx1; }

ListPrint StockMoveList::printJob() const
{
    ListPrint job = DocumentList::printJob();
    job.title = in(m_kind) ? u"其他入库明细表"_s : u"其他出库明细表"_s;
    return job;
}
