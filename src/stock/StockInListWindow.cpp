#include "Urkfx1.h"
#include "Utjrk1.h"

using namespace Qt::StringLiterals;

QPointer<TFrkfx1> Frkfx1;

TFrkfx1::TFrkfx1(QWidget *parent) : StockMoveList(StockPostings::Kind::StockIn, u"TFrkfx1"_s, u"其他入库"_s, parent) {}

void TFrkfx1::openWindow() { showSingle(Frkfx1); }

std::unique_ptr<StockEntry> TFrkfx1::entry() { return std::make_unique<TFtjrk1>(this); }
