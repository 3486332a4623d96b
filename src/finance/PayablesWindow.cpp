#include "Uyffx1.h"
#include "DebtView.h"

QPointer<TFyffx1> Fyffx1;

TFyffx1::TFyffx1(QWidget *parent) : DebtList(DebtView::payables(), parent) {}

void TFyffx1::openWindow() { showSingle(Fyffx1); }
