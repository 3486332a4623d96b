#pragma once
#include "ListLayout.h"

// The current stock with stock prices.
class TFdykc1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdykc1(QObject *parent = nullptr);
};

extern QPointer<TFdykc1> Fdykc1;
