#pragma once
#include "RepaymentList.h"
#include <QPointer>

// "本店还款（采购付款）": the shop repayments, from the main menu.
class ShopRepaymentsWindow : public RepaymentList {
    Q_OBJECT
public:
    explicit ShopRepaymentsWindow(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<ShopRepaymentsWindow> shopRepaymentsWindow;
