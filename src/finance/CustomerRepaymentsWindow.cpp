#include "Uskfx1.h"
#include "DebtView.h"

QPointer<TFskfx1> Fskfx1;

TFskfx1::TFskfx1(QWidget *parent) : RepaymentList(DebtView::receivables(), parent) {}

void TFskfx1::openWindow() { showSingle(Fskfx1); }
