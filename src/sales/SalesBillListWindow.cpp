/*
 * Lists the saved sales bills over DM1's salesBills dataset, with at most one window reached
 * through salesBillListWindow. On show it loads the xsglz rows whose rq is today, ordered by dh,
 * and SalesBillQueryDialog later calls query with its own conditions. Panels 2 and 3 hold the
 * summed hjsl and hjje. query computes them with Sums::over for the same conditions as the rows,
 * while deleteSelected recomputes them from the rows left. Unaudit and delete are done by
 * SalesBillAdmin, and its Outcome decides which message is shown.
 */
#include "SalesBillListWindow.h"
#include "PostedStock.h"
#include "admin/logic/Session.h"
#include "SalesBillQueryDialog.h"
#include "SalesBillViewer.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "sales/logic/SalesBillAdmin.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Sums.h"
#include <QDate>
#include <QAction>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

// As a QPointer, this becomes null once the window is deleted, which lets showSingle make a new
// one.
QPointer<SalesBillListWindow> salesBillListWindow;

namespace {
// Today's date as yyyy-MM-dd text, bound as the rq parameter in FormShow.
QString todayText() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }
}

SalesBillListWindow::SalesBillListWindow(QWidget *parent) : ListWindow(u"TFxsgl1"_s, u"销售出库单"_s, DM1->salesBills, DM1->salesBillsModel, parent)
{
    unauditButton = addTool(u"SB44"_s, u"反审"_s, [this] { unauditSelected(); });
    viewButton = addTool(u"SB55"_s, u"查单"_s, [this] { viewSelected(); });
    deleteButton = addTool(u"SB66"_s, u"删除"_s, [this] { deleteSelected(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] { openQuery(); });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printRows(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    legendText = addLegend(Fonts::unaudited(), u"Shape2"_s, u"未审核单据"_s, u"StaticText5"_s, &legendShape);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"shbj"_s, u"审核"_s, 60, centre);
    grid->addColumn(u"dh"_s, u"单号"_s, 120, centre);
    grid->addColumn(u"rq"_s, u"销售日期"_s, 80, centre);
    grid->addColumn(u"hybm"_s, u"会员卡号"_s, 90, centre);
    grid->addColumn(u"hymc"_s, u"会员姓名"_s, 80);
    grid->addColumn(u"hjsl"_s, u"合计数量"_s, 70, right);
    grid->addColumn(u"hjje"_s, u"合计金额"_s, 80, right);
    grid->addColumn(u"bcjf"_s, u"本次积分"_s, 70, right);
    grid->addColumn(u"jsr"_s, u"销售员"_s, 70);
    grid->addColumn(u"zhidan"_s, u"操作员"_s, 80);
    grid->addColumn(u"kdrq"_s, u"开单日期"_s, 80, centre);
    grid->addColumn(u"bz"_s, u"备注"_s, 160);
    grid->setAuditColouring(true);

    // The popup items click the tool buttons, so each runs the same handler as its button.
    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    unauditItem = addPopupItem(u"N3"_s, u"反审核"_s, [this] { unauditButton->click(); });

    // There are six panels: panels 2 and 3 start at "0" and receive the totals, panel 0 is the
    // caption and panel 5 holds the hint text.
    setStatusPanels({u"总计"_s, QString(), u"0"_s, u"0"_s, QString(), u"默认显示当天数据"_s},
                    {63, 300, 90, 90, 60, 0});
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    for (int i : {2, 3})
        StatusPanels[i]->setAlignment(right);
    StatusPanels[5]->setAlignment(right);
    setCloseButton(closeButton);
    setModifyButton(viewButton);
}

void SalesBillListWindow::openWindow() { showSingle(salesBillListWindow); }

void SalesBillListWindow::query(const Query &conditions, const QString &order)
{
    // Controls on the dataset are off for the length of this call, covering both the sums query
    // and the reopen.
    ControlsOff off(dataset());
    // The sums are taken over the same conditions as the rows, so the totals match the list.
    // sums[0] is hjsl and sums[1] is hjje.
    const QStringList sums = Sums::over(u"xsglz"_s, {u"hjsl"_s, u"hjje"_s}, conditions);
    setPanelText(2, sums[0]);
    setPanelText(3, sums[1]);
    dataset()->reopen(Query(u"SELECT * FROM xsglz"_s) << conditions << Query(order));
}

void SalesBillListWindow::FormShow() { query(Query({u"where rq=?"_s}, {todayText()}), u"order by dh"_s); }

void SalesBillListWindow::unauditSelected()
{
    if (!guardData(u"没有单据可反审，请先查询！"_s))
        return;
    // This is a quick check on the shown row before asking. SalesBillAdmin::unaudit checks again
    // and can still report AlreadyUnaudited if another user changed the bill.
    if (dataset()->text(u"shbj"_s) == u"未审核"_s) {
        Msg::warning(u"本单据已经反审！"_s);
        return;
    }
    if (!Msg::confirm(u"确定要反审此单据么？"_s))
        return;
    // posted may come back empty, and then the stock view is left as it is.
    std::optional<StockRules::GoodsKey> posted;
    switch (SalesBillAdmin::unaudit(*DM1, billId(), &posted)) {
    case SalesBillAdmin::Outcome::Gone:
        Msg::warning(u"该单据已不存在！"_s);
        break;
    case SalesBillAdmin::Outcome::AlreadyUnaudited:
        Msg::warning(u"本单据已经反审！"_s);
        break;
    case SalesBillAdmin::Outcome::Repaid:
        Msg::warning(u"本单已有顾客还款，不可反审！"_s);
        break;
    case SalesBillAdmin::Outcome::NoMember:
        Msg::warning(u"会员资料不存在，不可反审！"_s);
        break;
    case SalesBillAdmin::Outcome::Done:
        // The list follows by itself; the stock view shows the goods put back last.
        if (posted)
            PostedStock::show(*posted);
        break;
    }
}

qint64 SalesBillListWindow::billId() const { return dataset()->value(u"id"_s).toLongLong(); }

void SalesBillListWindow::viewSelected()
{
    if (!guardData(u"没有单据可查单，请先查询！"_s))
        return;
    // The viewer reads DM1->salesBills' current row, the same row this list stands on, so the bill
    // it shows is the one selected here.
    SalesBillViewer::openWindow();
    salesBillViewer->showCurrentBill();
}

void SalesBillListWindow::deleteSelected()
{
    // The role is checked before the data, so a non-administrator is refused even when the list is
    // empty.
    if (!Session::current().isAdministrator()) {
        Msg::warning(u"对不起，你无权删除销售单据！"_s);
        return;
    }
    if (!guardData(u"没有单据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此单据么？\n提醒：同时删除与本单对应的明细和欠款！"_s))
        return;
    // Only Repaid stops here with a message. Every other outcome goes on to recompute the totals.
    if (SalesBillAdmin::deleteBill(*DM1, billId()) == SalesBillAdmin::Outcome::Repaid) {
        Msg::warning(u"本单已有顾客还款，不可删除！"_s);
        return;
    }
    // The list has followed the delete (its row gone, the position kept): its totals with it.
    dataset()->refreshIfOutdated();
    // These are summed over the rows still in the dataset, not in the database. For example, rows
    // with hjje 10 and 5 left after a delete give panel 3 the value 15.
    const QList<Decimal> sums = Sums::ofRows(*dataset(), {u"hjsl"_s, u"hjje"_s});
    setPanelText(2, sums[0].toString());
    setPanelText(3, sums[1].toString());
}

void SalesBillListWindow::openQuery()
{
    SalesBillQueryDialog dlg(this);
    Modal::run(&dlg);
}

void SalesBillListWindow::printRows()
{
    // The layouts are built before salesBillListLayout is used. The printed totals are the texts
    // of panels 2 and 3 as they are shown.
    createListLayouts();
    printList(salesBillListLayout, {.dataset = dataset(), .totals = {panelText(2), panelText(3)},
                         .emptyText = u"没有单据可打印，请先查询！"_s});
}
