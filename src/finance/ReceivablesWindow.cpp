/*
 * Binds DebtList to the receivables view; openWindow shows it through receivablesWindow.
 */
#include "ReceivablesWindow.h"
#include "DebtView.h"

QPointer<ReceivablesWindow> receivablesWindow;

ReceivablesWindow::ReceivablesWindow(QWidget *parent) : DebtList(DebtView::receivables(), parent) {}

void ReceivablesWindow::openWindow() { showSingle(receivablesWindow); }
