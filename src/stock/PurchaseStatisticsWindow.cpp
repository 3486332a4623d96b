/*
 * Sets up the purchase statistics on StatisticsWindow from DM1's purchaseStatistics dataset and
 * model and the purchaseLines description, tints the quantity and amount columns and attaches a
 * chart button beside print. Drilling into a figure opens or brings forward the purchase list and
 * runs the given conditions there.
 */
#include "PurchaseStatisticsWindow.h"
#include "ui/DbGrid.h"
#include "PurchaseListWindow.h"
#include "PurchaseStatisticsQueryDialog.h"
#include "data/DataModule.h"
#include "sales/StatisticsChart.h"
#include "print/ListLayout.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

QPointer<PurchaseStatisticsWindow> purchaseStatisticsWindow;

// A function-local static, built on the first call and returned by reference to every caller.
const LineSource &purchaseLines()
{
    static const LineSource src{u"cgfx"_s, u"ghs"_s, u"厂商"_s, u"进货"_s, u"厂商"_s, u"厂商分组统计"_s, false};
    return src;
}

PurchaseStatisticsWindow::PurchaseStatisticsWindow(QWidget *parent)
    : StatisticsWindow(u"TFcgtj1"_s, u"采购统计表"_s, DM1->purchaseStatistics, DM1->purchaseStatisticsModel, purchaseLines(),
                       u"数量＜0：采购退货"_s, parent)
{
    grid->tintColumns({u"zsl"_s, u"zje"_s});
    chartButton = StatisticsChart::attach(this, printButton);
}

void PurchaseStatisticsWindow::openWindow() { showSingle(purchaseStatisticsWindow); }

void PurchaseStatisticsWindow::openDialog()
{
    PurchaseStatisticsQueryDialog dlg(this);
    Modal::run(&dlg);
}

void PurchaseStatisticsWindow::drill(const Query &conditions)
{
    PurchaseListWindow::openWindow();
    // Relies on openWindow having left purchaseListWindow pointing at the shown list, so the
    // conditions reach that window.
    purchaseListWindow->query(conditions);
}

ListLayout *PurchaseStatisticsWindow::printLayout() const { return purchaseStatisticsLayout; }
