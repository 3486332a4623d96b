/*
 * Declares the points exchange list layout and its shared global instance.
 */
#pragma once
#include "ListLayout.h"

// The points exchanges.
class TFdydui1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdydui1(QObject *parent = nullptr);
};

extern QPointer<TFdydui1> Fdydui1;
