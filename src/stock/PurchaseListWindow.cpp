/*
 * Sets up the purchase list on StockMoveList with the purchase posting kind, adds a label-printing
 * tool placed just before the print button and lets the grid select several lines. Queries run
 * through PurchaseQueryDialog, and entry() gives StockMoveList a PurchaseDialog for its adds and
 * modifies.
 */
#include "PurchaseListWindow.h"
#include "PurchaseQueryDialog.h"
#include "PurchaseDialog.h"
#include "print/LabelSetup.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include <QBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<PurchaseListWindow> purchaseListWindow;

PurchaseListWindow::PurchaseListWindow(QWidget *parent) : StockMoveList(StockPostings::Kind::Purchase, u"TFcgfx1"_s, u"采购入库"_s, parent)
{
    // Labels for the goods bought: each line as many times as its quantity, before "打印".
    SBbq = addTool(u"SBbq"_s, u"打印标签"_s, [this] { LabelSetup::forPurchases(this, grid); });
    // addTool places the button by itself; it is then moved in front of printButton, which needs
    // the tool panel's layout to be a QBoxLayout.
    auto *bar = qobject_cast<QBoxLayout *>(toolPanel->layout());
    bar->removeWidget(SBbq);
    bar->insertWidget(bar->indexOf(printButton), SBbq);
    // Several lines can be selected at once in the grid LabelSetup::forPurchases is given.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void PurchaseListWindow::openWindow() { showSingle(purchaseListWindow); }

void PurchaseListWindow::openQuery()
{
    PurchaseQueryDialog dlg(this);
    Modal::run(&dlg);
}

std::unique_ptr<StockEntry> PurchaseListWindow::entry() { return std::make_unique<PurchaseDialog>(this); }
