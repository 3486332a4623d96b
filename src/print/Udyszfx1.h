#pragma once
#include "ListLayout.h"

// Other income and expenses.
class TFdyszfx1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyszfx1(QObject *parent = nullptr);
};

extern QPointer<TFdyszfx1> Fdyszfx1;
