/*
 * Builds the sales detail list over the xsfx rows: toolbar buttons, the grid columns, and status
 * panels that carry the totals. Showing the window loads today's rows. query() first sums
 * quantity, amount, cost and margin over the same conditions into panels 2, 4, 5 and 6, then
 * reopens the dataset. Afterwards it hides the cost and margin columns and panels from anyone but
 * the administrator. salesLines() describes the same table to the query dialog and the statistics
 * window.
 */
#include "SalesDetailWindow.h"
#include "admin/logic/Session.h"
#include "SalesDetailQueryDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Sums.h"
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<SalesDetailWindow> salesDetailWindow;

const LineSource &salesLines()
{
    // Built once on first call, so the query dialog and the statistics window share this one
    // object.
    static const LineSource src{u"xsfx"_s, u"hybm"_s, u"会员"_s, u"销货"_s, u"会员卡号"_s, u"会员分组统计"_s, true};
    return src;
}

SalesDetailWindow::SalesDetailWindow(QWidget *parent) : ListWindow(u"TFxsfx1"_s, u"销售明细表"_s, DM1->salesDetails, DM1->salesDetailsModel, parent)
{
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] {
        SalesDetailQueryDialog dlg(this);
        Modal::run(&dlg);
    });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] {
        createListLayouts();
        // The printout carries only panels 2 and 4, the quantity and amount sums written by
        // query(), so cost and margin never reach paper.
        printList(stockLinesLayout, {.dataset = dataset(), .title = u"销售明细表"_s, .totals = {panelText(2), panelText(4)}});
    });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });
    legendText = addLegend(Qt::red, u"Shape1"_s, u"数量＜0：销售退货"_s, u"StaticText1"_s, &legendShape);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"rq"_s, u"日期"_s, 80, Qt::AlignCenter);
    grid->addColumn(u"txm"_s, u"编码"_s, 110);
    grid->addColumn(u"ppgg"_s, u"商品名称"_s, 260);
    grid->addColumn(u"dw"_s, u"单位"_s, 53, Qt::AlignCenter);
    grid->addColumn(u"sl"_s, u"数量"_s, 80, right);
    grid->addColumn(u"jg"_s, u"单价"_s, 80, right);
    grid->addColumn(u"je"_s, u"金额"_s, 90, right);
    grid->addColumn(u"cbje"_s, u"成本额"_s, 90, right);
    grid->addColumn(u"maoli"_s, u"毛利润"_s, 80, right);
    grid->addColumn(u"hybm"_s, u"会员卡号"_s, 110);
    grid->addColumn(u"hymc"_s, u"会员姓名"_s, 100);
    grid->addColumn(u"jsr"_s, u"销售员"_s, 80);
    grid->addColumn(u"bz"_s, u"备注"_s, 200);
    grid->addColumn(u"dh"_s, u"单号"_s, 110);
    grid->tintColumns({u"sl"_s, u"je"_s, u"cbje"_s, u"maoli"_s});
    // A row is tinted red when its quantity is zero or below, for example sl = -2. The field is
    // looked up by name for each row, so column order does not matter.
    grid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"sl"_s))) <= Decimal();
    });
    // Eight panels: the caption, then sums in panels 2, 4, 5 and 6 (filled by query()), and a note
    // at the end. Panels 1 and 3 stay blank.
    setStatusPanels({u"总计"_s, QString(), QString(), QString(), QString(), QString(), QString(), u"默认当天数据"_s},
                    {63, 454, 81, 81, 91, 91, 81, 50});
    setCloseButton(closeButton);
}

void SalesDetailWindow::openWindow() { showSingle(salesDetailWindow); }

void SalesDetailWindow::FormShow()
{
    // Every showing starts again from today's rows, whatever the previous query was.
    query(Query({u"where rq=?"_s}, {QDate::currentDate().toString(u"yyyy-MM-dd"_s)}));
}

void SalesDetailWindow::query(const Query &conditions)
{
    {
        // The inner block limits ControlsOff to the sums and the reopen. It ends before the
        // columns are shown or hidden.
        ControlsOff off(dataset());
        // The sums come back in field order (sl, je, cbje, maoli), so sums[0] to sums[3] go to
        // panels 2, 4, 5 and 6.
        const QStringList sums = Sums::over(u"xsfx"_s, {u"sl"_s, u"je"_s, u"cbje"_s, u"maoli"_s}, conditions);
        setPanelText(2, sums[0]);
        setPanelText(4, sums[1]);
        setPanelText(5, sums[2]);
        setPanelText(6, sums[3]);
        // The conditions are placed between the select and the ordering, so every query lists its
        // rows by id.
        dataset()->reopen(Query(u"SELECT * FROM xsfx"_s) << conditions << Query(u"order by id"_s));
    }
    // Cost and margin are for the administrator's eyes only.
    const bool admin = Session::current().isAdministrator();
    grid->setColumnVisible(u"cbje"_s, admin);
    grid->setColumnVisible(u"maoli"_s, admin);
    // The cost and margin sums were already written above, so a non-administrator's panels must be
    // blanked here.
    if (!admin) {
        setPanelText(5, QString());
        setPanelText(6, QString());
    }
}
