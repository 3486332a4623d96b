/*
 * Ties the other stock-in list to its kind, form name and caption, opens it as a single shared
 * window and gives it the stock-in entry dialog.
 */
#include "StockInListWindow.h"
#include "StockInDialog.h"

using namespace Qt::StringLiterals;

QPointer<StockInListWindow> stockInListWindow;

StockInListWindow::StockInListWindow(QWidget *parent) : StockMoveList(StockPostings::Kind::StockIn, u"TFrkfx1"_s, u"其他入库"_s, parent) {}

void StockInListWindow::openWindow() { showSingle(stockInListWindow); }

std::unique_ptr<StockEntry> StockInListWindow::entry() { return std::make_unique<StockInDialog>(this); }
