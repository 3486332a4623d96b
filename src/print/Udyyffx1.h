#pragma once
#include "ListLayout.h"

// Payables "采购应付明细表"; receivables "销售应收明细表" with QRL3 "顾客" ← hymc and QRL4 "应收款".
class TFdyyffx1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyyffx1(QObject *parent = nullptr);
};

extern QPointer<TFdyyffx1> Fdyyffx1;
