/*
 * Opens the receivables variant of RepaymentList, kept to one window through the shared pointer.
 */
#include "CustomerRepaymentsWindow.h"
#include "DebtView.h"

QPointer<CustomerRepaymentsWindow> customerRepaymentsWindow;

CustomerRepaymentsWindow::CustomerRepaymentsWindow(QWidget *parent) : RepaymentList(DebtView::receivables(), parent) {}

void CustomerRepaymentsWindow::openWindow() { showSingle(customerRepaymentsWindow); }
