/*
 * Ties the other stock-out list to its kind, form name and caption, opens it as a single shared
 * window and gives it the stock-out entry dialog.
 */
#include "StockOutListWindow.h"
#include "StockOutDialog.h"

using namespace Qt::StringLiterals;

QPointer<StockOutListWindow> stockOutListWindow;

StockOutListWindow::StockOutListWindow(QWidget *parent) : StockMoveList(StockPostings::Kind::StockOut, u"TFckfx1"_s, u"其他出库"_s, parent) {}

void StockOutListWindow::openWindow() { showSingle(stockOutListWindow); }

std::unique_ptr<StockEntry> StockOutListWindow::entry() { return std::make_unique<StockOutDialog>(this); }
