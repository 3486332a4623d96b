/*
 * Binds DebtList to the payables view; openWindow shows it through payablesWindow.
 */
#include "PayablesWindow.h"
#include "DebtView.h"

QPointer<PayablesWindow> payablesWindow;

PayablesWindow::PayablesWindow(QWidget *parent) : DebtList(DebtView::payables(), parent) {}

void PayablesWindow::openWindow() { showSingle(payablesWindow); }
