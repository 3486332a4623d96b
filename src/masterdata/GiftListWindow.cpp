/*
 * Builds the gift list window over table zp: toolbar actions, a red legend, the grid columns and
 * seven status panels, with quantity and value totals in panels 2 and 4. queryGifts runs two
 * statements with the same conditions on one dataset. The first is a sum query for the totals and
 * the second loads the rows, so the totals cover the whole filtered set. showTotals instead adds
 * up the rows the dataset already holds, after an import or a delete. Modify and delete act on the
 * dataset's current row once guardData lets them through. GiftQueryDialog reopens the list through
 * queryGifts.
 */
#include "GiftListWindow.h"
#include "GiftQueryDialog.h"
#include "GiftDialog.h"
#include "admin/ImportDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/ListLayout.h"
#include "print/GridExport.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

// openWindow hands this pointer to showSingle; because it is a QPointer, it reads null once the
// window is destroyed.
QPointer<GiftListWindow> giftListWindow;

GiftListWindow::GiftListWindow(QWidget *parent) : ListWindow(u"TFzp1"_s, u"赠品资料"_s, DM1->gifts, DM1->giftsModel, parent)
{
    importButton = addTool(u"SB33"_s, u"导入"_s, [this] {
        // The import dialog runs the last argument; here it recomputes the status-bar totals from
        // the rows the dataset holds rather than querying again.
        ImportDialog::openFor(this, u"导入赠品资料"_s, u"zp"_s, u"赠品资料.xls"_s, [this] { showTotals(); });
    });
    addButton = addTool(u"SB44"_s, u"新增"_s, [this] { GiftDialog::addGifts(this); });
    modifyButton = addTool(u"SB55"_s, u"修改"_s, [this] { modifySelected(); });
    deleteButton = addTool(u"SB66"_s, u"删除"_s, [this] { deleteSelected(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] {
        GiftQueryDialog dlg(this);
        Modal::run(&dlg);
    });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printRows(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    // The legend explains the red rows that setRedRows marks below.
    addLegend(Qt::red, u"Shape1"_s, u"数量＜＝0：不正常库存"_s, QString(), &legendShape);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    grid->addColumn(u"ppgg"_s, u"赠品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 52, centre);
    grid->addColumn(u"sl"_s, u"库存数量"_s, 80, right);
    grid->addColumn(u"jg"_s, u"库存单价"_s, 80, right);
    grid->addColumn(u"je"_s, u"库存金额"_s, 100, right);
    grid->addColumn(u"jfjs"_s, u"所需积分"_s, 100, right);
    // A row is red when its sl value is at or below Decimal(), which matches the legend "数量＜＝0".
    grid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"sl"_s))) <= Decimal();
    });

    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    // Panel 0 holds the caption, panel 2 the quantity total, panel 4 the value total and panel 6 a
    // note; the empty panels at 1, 3 and 5 only space them apart.
    setStatusPanels({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), u"默认显示全部库存"_s},
                    {80, 20, 100, 20, 100, 20, 0});
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanels[4]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCloseButton(closeButton);
    setModifyButton(modifyButton);
}

void GiftListWindow::openWindow() { showSingle(giftListWindow); }

// An empty Query adds no conditions, so showing the window lists every gift.
void GiftListWindow::FormShow() { queryGifts(); }

void GiftListWindow::queryGifts(const Query &where)
{
    Dataset *q = dataset();
    // Kept for the whole method, so both reopens below run while it is in scope.
    ControlsOff off(q);
    // `<< where` adds the caller's conditions, so the sums cover exactly the rows the second
    // statement loads; with no conditions they total all of zp.
    q->reopen(Query(u"SELECT sum(sl),sum(je) FROM zp"_s) << where);
    // Both sums are read before the next reopen replaces this result set.
    const QString quantity = q->dec(0).toString();
    const QString value = q->dec(1).toString();
    q->reopen(Query(u"SELECT * FROM zp"_s) << where << Query(u"order by id"_s));
    setPanelText(2, quantity);
    setPanelText(4, value);
}

// Adds sl and je over every row held now, e.g. rows with sl 3, 5 and -1 give 7; a closed dataset
// leaves both totals at their default Decimal.
void GiftListWindow::showTotals()
{
    Dataset *q = dataset();
    Decimal quantity, value;
    if (q->isOpen()) {
        // The field indices are looked up once, before the loop.
        const int sl = q->fieldIndex(u"sl"_s), je = q->fieldIndex(u"je"_s);
        for (int r = 0, n = q->recordCount(); r < n; ++r) {
            quantity += Dataset::toDecimal(q->valueAt(r, sl));
            value += Dataset::toDecimal(q->valueAt(r, je));
        }
    }
    setPanelText(2, quantity.toString());
    setPanelText(4, value.toString());
}

void GiftListWindow::modifySelected()
{
    // Stops when guardData refuses, passing it the message for an empty list.
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    GiftDialog dlg(this);
    dlg.setWindowTitle(u"修改赠品资料"_s);
    dlg.setMode(EntryDialog::Mode::Modify);
    // Copies the current row into the dialog's mapped fields before it opens.
    dlg.fieldMap().fill(*dataset());
    Modal::run(&dlg);
}

void GiftListWindow::deleteSelected()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此赠品么？"_s))
        return;
    // Only the current row is deleted, and the totals are then summed again from the rows that
    // remain rather than requeried.
    ControlsOff off(dataset());
    dataset()->deleteCurrent();
    showTotals();
}

void GiftListWindow::printRows()
{
    // Only the quantity total (panel 2) goes into the print; the layout lists txm, ppgg, dw, sl
    // and jfjs and leaves out jg and je.
    printList(giftListLayout, {.dataset = dataset(),
                       .title = u"赠品库存表"_s,
                       .totals = {panelText(2)},
                       .titles = {{u"QRL2"_s, u"赠品名称"_s}, {u"QRL5"_s, u"所需积分"_s}},
                       .fields = {{u"QRD1"_s, u"txm"_s}, {u"QRD2"_s, u"ppgg"_s}, {u"QRD3"_s, u"dw"_s},
                                  {u"QRD4"_s, u"sl"_s}, {u"QRD5"_s, u"jfjs"_s}}});
}
