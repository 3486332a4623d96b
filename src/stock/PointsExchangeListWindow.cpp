/*
 * Sets up the points-exchange list on GoodsLineList through one design record: the dataset and
 * model from DM1, the columns, the summed fields, the legend and the print layout. Adding and
 * modifying each run a PointsExchangeDialog modally, and its onSaved re-sums the list. Un-auditing
 * first passes guardData and a confirmation, then hands the current row to PointsExchange::unaudit
 * and reports the outcome. The query dialog decides which exchanges the list holds.
 */
#include "PointsExchangeListWindow.h"
#include "PointsExchangeQueryDialog.h"
#include "PointsExchangeDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/ListLayout.h"
#include "stock/logic/PointsExchange.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

// Holds the single open window for showSingle; being a QPointer, it becomes null once that window
// is destroyed.
QPointer<PointsExchangeListWindow> pointsExchangeListWindow;

namespace {
GoodsLineList::Design design()
{
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // The sums pair with sumPanels by position: quantity sl goes to panel 2 and points charged
    // bcjf to panel 4, and printedPanels prints only the first.
    return {
        .name = u"TFduihuan1"_s,
        .caption = u"积分兑换赠品"_s,
        .dataset = DM1->pointsExchanges,
        .source = DM1->pointsExchangesModel,
        .traits = {.table = u"duihuan"_s, .sums = {u"sl"_s, u"bcjf"_s}, .sumPanels = {2, 4}},
        .legendColour = Fonts::unaudited(),
        .legendShape = u"Shape1"_s,
        .legendText = u"未审核数据"_s,
        .columns = {{u"shbj"_s, u"审核"_s, 60, centre},
                    {u"rq"_s, u"日期"_s, 80, centre},
                    {u"txm"_s, u"编码"_s, 110, centre},
                    {u"ppgg"_s, u"赠品名称"_s, 230, left},
                    {u"dw"_s, u"单位"_s, 40, centre},
                    {u"sl"_s, u"数量"_s, 70, right},
                    {u"jfjs"_s, u"扣分基数"_s, 70, right},
                    {u"bcjf"_s, u"本次扣分"_s, 90, right},
                    {u"hybm"_s, u"会员卡号"_s, 110, left},
                    {u"hymc"_s, u"会员姓名"_s, 100, left},
                    {u"jsr"_s, u"经办人"_s, 80, left},
                    {u"bz"_s, u"备注"_s, 200, left}},
        .shownText = u"默认显示当天兑换"_s,
        .layout = &pointsExchangeLayout,
        .printTitle = u"兑换赠品明细表"_s,
        .printedPanels = {2},   // the quantity only
    };
}
} // namespace

PointsExchangeListWindow::PointsExchangeListWindow(QWidget *parent) : GoodsLineList(design(), parent) {}

void PointsExchangeListWindow::openWindow() { showSingle(pointsExchangeListWindow); }

void PointsExchangeListWindow::addRow()
{
    PointsExchangeDialog dlg(this);
    dlg.prepareAdd();
    // Runs after each save, including every add while the dialog stays open, so the totals follow
    // each exchange as it is written.
    dlg.onSaved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void PointsExchangeListWindow::modifyRow()
{
    PointsExchangeDialog dlg(this);
    // The dialog is filled from the dataset's current row, so that row must be the exchange to
    // change.
    dlg.prepareModify(*dataset());
    dlg.onSaved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void PointsExchangeListWindow::unauditSelected()
{
    if (!guardData(u"没有数据可反审，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要反审么？"_s))
        return;
    unauditRow();
}

void PointsExchangeListWindow::unauditRow()
{
    // The current row is passed by rowid; the already-un-audited and missing-member outcomes only
    // warn and reload nothing.
    switch (PointsExchange::unaudit(*DM1, dataset()->currentRowid())) {
    case PointsExchange::Outcome::AlreadyUnaudited:
        Msg::warning(u"数据已经反审！"_s);
        break;
    case PointsExchange::Outcome::NoMember:
        Msg::warning(u"会员资料不存在，不可反审！"_s);
        break;
    case PointsExchange::Outcome::Done:
        // Only a finished un-audit reloads the dataset, so the row's audit flag shows the change.
        dataset()->refreshIfOutdated();
        break;
    }
}

void PointsExchangeListWindow::openQuery()
{
    PointsExchangeQueryDialog dlg(this);
    Modal::run(&dlg);
}
