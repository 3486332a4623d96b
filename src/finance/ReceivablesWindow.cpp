#include "Uysfx1.h"
#include "DebtView.h"

QPointer<TFysfx1> Fysfx1;

TFysfx1::TFysfx1(QWidget *parent) : DebtList(DebtView::receivables(), parent) {}

void TFysfx1::openWindow() { showSingle(Fysfx1); }
