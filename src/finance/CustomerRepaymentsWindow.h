#pragma once
#include "RepaymentList.h"
#include <QPointer>

// "顾客还款（销售收款）": the customer repayments, from the main menu.
class CustomerRepaymentsWindow : public RepaymentList {
    Q_OBJECT
public:
    explicit CustomerRepaymentsWindow(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<CustomerRepaymentsWindow> customerRepaymentsWindow;
