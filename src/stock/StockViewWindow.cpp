/*
 * Shows the goods table sp with each item's stock quantity and value, filtered by a category tree
 * or the goods query, with totals in status panels 2 and 4. Clicking a category reopens the
 * dataset and lets the engine sum the same rows. Restock, unit conversion, pictures and the query
 * run as modal dialogs on this window. Zeroing collects the rowids of the shown rows and hands
 * them to StockPostings in one cancellable run. The stock price and value columns, the value total
 * and the costed print all follow the session's showsStockPrices.
 */
#include "StockViewWindow.h"
#include "UnitConversionDialog.h"
#include "RestockDialog.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsQueryDialog.h"
#include "masterdata/GoodsPictureViewer.h"
#include "print/ListLayout.h"
#include "print/GridExport.h"
#include "stock/logic/StockPostings.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/LongWork.h"
#include "ui/Sums.h"
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<StockViewWindow> stockViewWindow;

namespace {
// Quantity first, then value: wherever these are summed, s[0] is the quantity and s[1] the value.
const QStringList StockSums = {u"kcsl"_s, u"kcje"_s};
} // namespace

StockViewWindow::StockViewWindow(QWidget *parent) : ListWindow(u"TFkcfx1"_s, u"库存明细表"_s, DM1->stockView, DM1->stockViewModel, parent)
{
    categoryTree = new CategoryTree(this, 140);
    body()->insertWidget(0, categoryTree);
    categoryTree->Treerefresh();
    connect(categoryTree, &CategoryTree::nodeClicked, this,
            [this](QTreeWidgetItem *node) { Form::guarded([this, node] { showCategory(node); }); });

    SBpic = addTool(u"SBpic"_s, u"看图"_s, [this] { SBpicClick(); });
    restockButton = addTool(u"SB44"_s, u"补货"_s, [this] { restock(); });
    zeroButton = addTool(u"SB55"_s, u"归零"_s, [this] { zeroSelected(); });
    convertButton = addTool(u"SB66"_s, u"换算"_s, [this] { convertUnits(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] { openQuery(); });
    printMenu = new QMenu(this);
    printMenu->setObjectName(u"PopupMenu2"_s);
    printWithoutCostItem = printMenu->addAction(u"1、不带库存价打印"_s);
    printWithoutCostItem->setObjectName(u"N11"_s);
    printWithCostItem = printMenu->addAction(u"2、带库存价打印"_s);
    printWithCostItem->setObjectName(u"N22"_s);
    connect(printWithoutCostItem, &QAction::triggered, this, [this] { Form::guarded([this] { printWithoutCost(); }); });
    connect(printWithCostItem, &QAction::triggered, this, [this] { Form::guarded([this] { printWithCost(); }); });
    // The print menu pops up just below the button's bottom-left corner.
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printMenu->popup(printButton->mapToGlobal(QPoint(0, printButton->height()))); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });
    legendText = addLegend(Qt::red, u"Shape1"_s, u"数量＜＝0：不正常库存"_s, u"StaticText1"_s, &legendShape);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    grid->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 52, centre);
    grid->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    grid->addColumn(u"kcjg"_s, u"库存单价"_s, 70, right);
    grid->addColumn(u"kcje"_s, u"库存金额"_s, 80, right);
    grid->addColumn(u"xj"_s, u"销售单价"_s, 80, right);
    grid->addColumn(u"ms"_s, u"商品描述"_s, 200);
    grid->addColumn(u"bz"_s, u"备注"_s, 200);
    grid->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    grid->addColumn(u"lb"_s, u"类别"_s, 130);
    grid->tintColumns(StockSums);
    // A row is painted red when its kcsl is not above zero, e.g. 0 or -3. A dataset without a kcsl
    // field paints no row red.
    grid->setRedRows([](Dataset *ds, int row) {
        const int col = ds->fieldIndex(u"kcsl"_s);
        return col >= 0 && !(Dataset::toDecimal(ds->valueAt(row, col)) > Decimal());
    });

    convertItem = addPopupItem(u"N1"_s, u"单位换算"_s, [this] { convertButton->click(); });
    restockItem = addPopupItem(u"N2"_s, u"补货"_s, [this] { restockButton->click(); });

    // Seven panels: caption, gap, quantity total, gap, value total, gap, hint. showTotals fills
    // only panels 2 and 4.
    setStatusPanels({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), u"默认显示全部库存"_s},
                    {63, 485, 71, 71, 91, 120, 50});
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[2]->setAlignment(right);
    StatusPanels[4]->setAlignment(right);
    setCloseButton(closeButton);
    setModifyButton(restockButton);
    resize(1100, 600);
}

void StockViewWindow::openWindow() { showSingle(stockViewWindow); }

void StockViewWindow::showTotals(const QString &quantity, const QString &value)
{
    setPanelText(2, quantity);
    // For example, showTotals("12", "345.60") shows 12, and either 345.60 or nothing, depending on
    // the operator's right to see stock prices.
    setPanelText(4, Session::current().showsStockPrices() ? value : QString());
}

void StockViewWindow::sumRows()
{
    const QList<Decimal> s = Sums::ofRows(*dataset(), StockSums);
    showTotals(s[0].toString(), s[1].toString());
}

void StockViewWindow::applyPriceVisibility()
{
    const bool shown = Session::current().showsStockPrices();
    grid->setColumnVisible(u"kcjg"_s, shown);
    grid->setColumnVisible(u"kcje"_s, shown);
    if (!shown)
        setPanelText(4, QString());
}

void StockViewWindow::FormShow()
{
    ControlsOff off(dataset());
    // The totals for the whole sp table come from the engine, so they match the full table
    // reopened on the next line.
    const QStringList s = Sums::over(u"sp"_s, StockSums, {});
    showTotals(s[0], s[1]);
    dataset()->reopen(QStringList{u"SELECT * FROM sp"_s, u"order by id"_s});
    applyPriceVisibility();
}

void StockViewWindow::showCategory(QTreeWidgetItem *node)
{
    const Query q = CategoryTree::statementFor(node);
    // A node that yields no statement leaves both the list and the totals as they were.
    if (q.lines.isEmpty())
        return;
    ControlsOff off(dataset());
    dataset()->reopen(q);
    // The same rows counted by the engine: the sums of a large category without reading
    // every row into the window.
    const QStringList s = Sums::over(u"sp"_s, StockSums, Query(q.lines.mid(1), q.values));
    showTotals(s[0], s[1]);
}

void StockViewWindow::SBpicClick()
{
    if (!guardData(u"没有数据可看图，请先查询！"_s))
        return;
    GoodsPictureViewer viewer(GoodsRows::Stock, this);
    Modal::run(&viewer);
}

void StockViewWindow::restock()
{
    if (!guardOpen())
        return;
    RestockDialog dlg(this);
    Modal::run(&dlg);
}

void StockViewWindow::zeroSelected()
{
    // The right is checked first, so an operator without it is never asked to confirm.
    if (!Session::current().mayZeroStock()) {
        Msg::warning(u"你无权归零库存！"_s);
        return;
    }
    if (!guardData(u"没有数据可归零，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要归零本批库存么？\n\n1、一旦归零，当前显示的这批库存会统一为0  \n\n"
                      u"2、归零只对当前显示的这批库存操作，建议先查询后归零"_s))
        return;
    // The rows shown, by rowid; back on the row the operator was on afterwards.
    Dataset *ds = dataset();
    QList<qint64> rows;
    {
        ControlsOff off(ds);
        const int n = ds->recordCount(), at = ds->currentIndex();
        rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            ds->setCurrentIndex(r);
            rows << ds->currentRowid();
        }
        ds->setCurrentIndex(at);
    }
    // All or nothing: a cancelled run leaves every stock as it was.
    const bool done = LongWork::run(this, u"正在归零库存……"_s, LongWork::Cancellable, [&rows](LongWork &w) {
        StockPostings::zero(*DM1, rows, [&w](int at, int total) { w.step(at, total); });
    });
    // Refreshed whether the run finished or was cancelled, and before either outcome is reported.
    ds->refreshIfOutdated();
    if (!done) {
        Msg::info(u"归零已取消，库存没有改动。"_s);
        return;
    }
    // After a finished run every shown row is zero, so the totals are set to 0 without summing
    // again. The value panel stays empty for an operator without the price right.
    setPanelText(2, u"0"_s);
    setPanelText(4, Session::current().showsStockPrices() ? u"0"_s : QString());
}

void StockViewWindow::convertUnits()
{
    if (!guardData(u"没有数据可换算，请先查询！"_s))
        return;
    UnitConversionDialog dlg(this);
    Modal::run(&dlg);
}

void StockViewWindow::openQuery()
{
    GoodsQueryDialog dlg(GoodsRows::Stock, this);
    dlg.setList(this);
    Modal::run(&dlg);
}

void StockViewWindow::printWithoutCost()
{
    // Prints only names, quantities and sale prices, with just the quantity total, so no right is
    // checked.
    createListLayouts();
    ListPrint job;
    job.dataset = dataset();
    job.title = u"商品库存表"_s;
    job.titles = {{u"QRL2"_s, u"商品名称"_s}, {u"QRL5"_s, u"销售单价"_s}};
    job.fields = {{u"QRD4"_s, u"kcsl"_s}, {u"QRD5"_s, u"xj"_s}};
    job.totals = {panelText(2)};
    printList(giftListLayout, job);
}

void StockViewWindow::printWithCost()
{
    // The costed print carries the value total from panel 4, which is empty without this right, so
    // the print is refused up front.
    if (!Session::current().showsStockPrices()) {
        Msg::warning(u"库存价格未显示，不可打印！"_s);
        return;
    }
    createListLayouts();
    ListPrint job;
    job.dataset = dataset();
    job.title = u"商品库存表"_s;
    job.totals = {panelText(2), panelText(4)};
    printList(stockViewLayout, job);
}
