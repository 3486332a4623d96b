#pragma once
#include "RepaymentList.h"
#include <QPointer>

// "本店还款（采购付款）": the shop repayments, from the main menu.
class TFfkfx1 : public RepaymentList {
    Q_OBJECT
public:
    explicit TFfkfx1(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<TFfkfx1> Ffkfx1;
