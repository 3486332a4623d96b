/*
 * Repayment list bound to the payables view; openWindow shows its single instance through
 * shopRepaymentsWindow.
 */
#include "ShopRepaymentsWindow.h"
#include "DebtView.h"

QPointer<ShopRepaymentsWindow> shopRepaymentsWindow;

ShopRepaymentsWindow::ShopRepaymentsWindow(QWidget *parent) : RepaymentList(DebtView::payables(), parent) {}

void ShopRepaymentsWindow::openWindow() { showSingle(shopRepaymentsWindow); }
