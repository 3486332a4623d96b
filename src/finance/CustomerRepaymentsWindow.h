#pragma once
#include "RepaymentList.h"
#include <QPointer>

// "顾客还款（销售收款）": the customer repayments, from the main menu.
class TFskfx1 : public RepaymentList {
    Q_OBJECT
public:
    explicit TFskfx1(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<TFskfx1> Fskfx1;
