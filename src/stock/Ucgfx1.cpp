/*
 * Sets up the purchase list on the shared stock move list, opens it as a single window, and gives
 * it its own query dialog and the purchase entry dialog.
 */
#include "Ucgfx1.h"
#include "Ucxcg1.h"
#include "Utjcg1.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

QPointer<TFcgfx1> Fcgfx1;

TFcgfx1::TFcgfx1(QWidget *parent) : StockMoveList(StockPostings::Kind::Purchase, u"TFcgfx1"_s, u"采购入库"_s, parent) {}

void TFcgfx1::openWindow() { showSingle(Fcgfx1); }

// Purchases use their own query dialog in place of the one shared by other stock-in and stock-out.
void TFcgfx1::openQuery()
{
    TFcxcg1 dlg(this);
    Modal::run(&dlg);
}

std::unique_ptr<StockEntry> TFcgfx1::entry() { return std::make_unique<TFtjcg1>(this); }
