#include "Uckfx1.h"
#include "Utjck1.h"

using namespace Qt::StringLiterals;

QPointer<TFckfx1> Fckfx1;

TFckfx1::TFckfx1(QWidget *parent) : StockMoveList(StockPostings::Kind::StockOut, u"TFckfx1"_s, u"其他出库"_s, parent) {}

void TFckfx1::openWindow() { showSingle(Fckfx1); }

std::unique_ptr<StockEntry> TFckfx1::entry() { return std::make_unique<TFtjck1>(this); }
