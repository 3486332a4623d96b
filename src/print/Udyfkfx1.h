#pragma once
#include "ListLayout.h"

// The shop's repayments "采购付款明细表"; the customers' repayments "销售收款明细表" with QRL3 "顾客" ← hymc and QRL4 "收款".
class TFdyfkfx1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyfkfx1(QObject *parent = nullptr);
};

extern QPointer<TFdyfkfx1> Fdyfkfx1;
