#pragma once
#include "ListLayout.h"

// Purchases "采购明细表", other stock-in "其他入库明细表", other stock-out "其他出库明细表" and sales details "销售明细表".
class TFdycgfx1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdycgfx1(QObject *parent = nullptr);
};

extern QPointer<TFdycgfx1> Fdycgfx1;
