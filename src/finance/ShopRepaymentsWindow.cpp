#include "Ufkfx1.h"
#include "DebtView.h"

QPointer<TFfkfx1> Ffkfx1;

TFfkfx1::TFfkfx1(QWidget *parent) : RepaymentList(DebtView::payables(), parent) {}

void TFfkfx1::openWindow() { showSingle(Ffkfx1); }
