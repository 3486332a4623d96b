#include "StockViewWindow.h"
#include "UnitConversionDialog.h"
#include "RestockDialog.h"
#include "admin/logic/Session.h"
#include "data/dataset/Dataset.h"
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
const QStringList StockSums = {u"kcsl"_s, u"kcje"_s};
} // namespace

StockViewWindow::StockViewWindow(QWidget *parent) : ListWindow(u"TFkcfx1"_s, u"库存明细表"_s, DM1->stockView, DM1->stockViewModel, parent)
{
    TreeView1 = new CategoryTree(this, 140);
    body()->insertWidget(0, TreeView1);
    TreeView1->Treerefresh();
    connect(TreeView1, &CategoryTree::nodeClicked, this,
            [this](QTreeWidgetItem *node) { Form::guarded([this, node] { TreeView1Click(node); }); });

    SBpic = addTool(u"SBpic"_s, u"看图"_s, [this] { SBpicClick(); });
    SB44 = addTool(u"SB44"_s, u"补货"_s, [this] { SB44Click(); });
    SB55 = addTool(u"SB55"_s, u"归零"_s, [this] { SB55Click(); });
    SB66 = addTool(u"SB66"_s, u"换算"_s, [this] { SB66Click(); });
    SB77 = addTool(u"SB77"_s, u"查询"_s, [this] { SB77Click(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    N11 = PopupMenu2->addAction(u"1、不带库存价打印"_s);
    N11->setObjectName(u"N11"_s);
    N22 = PopupMenu2->addAction(u"2、带库存价打印"_s);
    N22->setObjectName(u"N22"_s);
    connect(N11, &QAction::triggered, this, [this] { Form::guarded([this] { N11Click(); }); });
    connect(N22, &QAction::triggered, this, [this] { Form::guarded([this] { N22Click(); }); });
    SB88 = addTool(u"SB88"_s, u"打印"_s, [this] { PopupMenu2->popup(SB88->mapToGlobal(QPoint(0, SB88->height()))); });
    SB99 = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(DBGrid1); });
    SB100 = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });
    StaticText1 = addLegend(Qt::red, u"Shape1"_s, u"数量＜＝0：不正常库存"_s, u"StaticText1"_s, &Shape1);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 52, centre);
    DBGrid1->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    DBGrid1->addColumn(u"kcjg"_s, u"库存单价"_s, 70, right);
    DBGrid1->addColumn(u"kcje"_s, u"库存金额"_s, 80, right);
    DBGrid1->addColumn(u"xj"_s, u"销售单价"_s, 80, right);
    DBGrid1->addColumn(u"ms"_s, u"商品描述"_s, 200);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    DBGrid1->addColumn(u"lb"_s, u"类别"_s, 130);
    DBGrid1->tintColumns(StockSums);
    DBGrid1->setRedRows([](Dataset *ds, int row) {
        const int col = ds->fieldIndex(u"kcsl"_s);
        return col >= 0 && !(Dataset::toDecimal(ds->valueAt(row, col)) > Decimal());
    });

    N1 = addPopupItem(u"N1"_s, u"单位换算"_s, [this] { SB66->click(); });
    N2 = addPopupItem(u"N2"_s, u"补货"_s, [this] { SB44->click(); });

    setStatusPanels({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), u"默认显示全部库存"_s},
                    {63, 485, 71, 71, 91, 120, 50});
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[2]->setAlignment(right);
    StatusPanels[4]->setAlignment(right);
    setCloseButton(SB100);
    setModifyButton(SB44);
    resize(1100, 600);
}

void StockViewWindow::openWindow() { showSingle(stockViewWindow); }

void StockViewWindow::showTotals(const QString &quantity, const QString &value)
{
    setPanelText(2, quantity);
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
    DBGrid1->setColumnVisible(u"kcjg"_s, shown);
    DBGrid1->setColumnVisible(u"kcje"_s, shown);
    if (!shown)
        setPanelText(4, QString());
}

void StockViewWindow::FormShow()
{
    ControlsOff off(dataset());
    const QStringList s = Sums::over(u"sp"_s, StockSums, {});
    showTotals(s[0], s[1]);
    dataset()->reopen(QStringList{u"SELECT * FROM sp"_s, u"order by id"_s});
    applyPriceVisibility();
}

void StockViewWindow::TreeView1Click(QTreeWidgetItem *node)
{
    const Query q = CategoryTree::statementFor(node);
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
    GoodsPictureViewer viewer(this);
    viewer.showRowOf(u"kc"_s);
    Modal::run(&viewer);
}

void StockViewWindow::SB44Click()
{
    if (!guardOpen())
        return;
    RestockDialog dlg(this);
    Modal::run(&dlg);
}

void StockViewWindow::SB55Click()
{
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
    ds->refreshIfOutdated();
    if (!done) {
        Msg::info(u"归零已取消，库存没有改动。"_s);
        return;
    }
    setPanelText(2, u"0"_s);
    setPanelText(4, Session::current().showsStockPrices() ? u"0"_s : QString());
}

void StockViewWindow::SB66Click()
{
    if (!guardData(u"没有数据可换算，请先查询！"_s))
        return;
    UnitConversionDialog dlg(this);
    Modal::run(&dlg);
}

void StockViewWindow::SB77Click()
{
    GoodsQueryDialog dlg(this);
    dlg.ST1->setText(u"kc"_s);
    dlg.setList(this);
    Modal::run(&dlg);
}

void StockViewWindow::N11Click()
{
    createListLayouts();
    ListPrint job;
    job.dataset = dataset();
    job.title = u"商品库存表"_s;
    job.titles = {{u"QRL2"_s, u"商品名称"_s}, {u"QRL5"_s, u"销售单价"_s}};
    job.fields = {{u"QRD4"_s, u"kcsl"_s}, {u"QRD5"_s, u"xj"_s}};
    job.totals = {panelText(2)};
    printList(giftListLayout, job);
}

void StockViewWindow::N22Click()
{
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
