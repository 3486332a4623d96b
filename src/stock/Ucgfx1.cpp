#include "Ucgfx1.h"
#include "Ucxcg1.h"
#include "Utjcg1.h"
#include "data/TDM1.h"
#include "print/ListLayout.h"
#include "stock/logic/StockPostings.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

QPointer<TFcgfx1> Fcgfx1;

TFcgfx1::TFcgfx1(QWidget *parent)
    : DocumentList(u"TFcgfx1"_s, u"采购入库"_s, DM1->AQcgfx1, DM1->DScgfx1,
                   {.table = u"cgfx"_s, .sums = {u"sl"_s, u"je"_s}, .sumPanels = {2, 4}}, parent)
{
    StaticText1 = addLegend(Qt::red, u"Shape2"_s, u"数量＜0：采购退货"_s, u"StaticText1"_s, &Shape2);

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
    DBGrid1->addColumn(u"ghs"_s, u"厂商"_s, 200);
    DBGrid1->addColumn(u"jsr"_s, u"经办人"_s, 80);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->tintColumns({u"sl"_s, u"je"_s});
    redWhen(u"sl"_s, [](const Decimal &sl) { return !(sl > Decimal()); });

    setTotalsBar({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), u"默认显示当天数据"_s},
                 {63, 474, 71, 71, 91, 50, 0});
    resize(1000, 560);
}

void TFcgfx1::openWindow() { showSingle(Fcgfx1); }

void TFcgfx1::addRow()
{
    TFtjcg1 dlg(this);
    dlg.setWindowTitle(u"新增采购入库"_s);
    dlg.startAdd();
    Modal::run(&dlg);
}

void TFcgfx1::modifyRow()
{
    TFtjcg1 dlg(this);
    dlg.setWindowTitle(u"修改采购入库"_s);
    dlg.startModify();
    Modal::run(&dlg);
}

void TFcgfx1::unauditRow()
{
    if (StockPostings::unaudit(*DM1, StockPostings::Kind::Purchase) == StockPostings::Unaudit::AlreadyUnaudited)
        Msg::warning(u"数据已经反审！"_s);
}

void TFcgfx1::openQuery()
{
    TFcxcg1 dlg(this);
    Modal::run(&dlg);
}

TFdyList *TFcgfx1::printLayout() const { return Fdycgfx1; }

ListPrint TFcgfx1::printJob() const
{
    ListPrint job = DocumentList::printJob();
    job.title = u"采购明细表"_s;
    return job;
}
