/*
 * Hands the sales table, model and line source to the shared statistics base and adds the chart
 * button before Print. It opens its own query dialog and passes a drill-down to the sales detail
 * window.
 */
#include "SalesStatisticsWindow.h"
#include "SalesDetailWindow.h"
#include "data/DataModule.h"
#include "sales/StatisticsChart.h"
#include "print/ListLayout.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

QPointer<SalesStatisticsWindow> salesStatisticsWindow;

SalesStatisticsWindow::SalesStatisticsWindow(QWidget *parent)
    : StatisticsWindow(u"TFxstj1"_s, u"销售统计表"_s, DM1->salesStatistics, DM1->salesStatisticsModel, salesLines(), u"数量＜0：销售退货"_s,
                       parent)
{
    chartButton = StatisticsChart::attach(this, printButton);
}

void SalesStatisticsWindow::openWindow() { showSingle(salesStatisticsWindow); }

void SalesStatisticsWindow::openDialog()
{
    SalesStatisticsQueryDialog dlg(this);
    Modal::run(&dlg);
}

void SalesStatisticsWindow::drill(const Query &conditions)
{
    // The window is opened first so that salesDetailWindow points at a live window when query() is
    // called on it.
    SalesDetailWindow::openWindow();
    salesDetailWindow->query(conditions);
}

ListLayout *SalesStatisticsWindow::printLayout() const { return salesStatisticsLayout; }
