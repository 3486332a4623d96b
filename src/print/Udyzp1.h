#pragma once
#include "ListLayout.h"

// The gifts list; the current stock prints through it without stock prices (titles QRL2 "商品名称", QRL5 "销售单价", fields txm, ppgg, dw, kcsl, xj).
class TFdyzp1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyzp1(QObject *parent = nullptr);
};

extern QPointer<TFdyzp1> Fdyzp1;
