/*
 * Declares the sales bills printout and its Fdyxsgl1 pointer.
 */
#pragma once
#include "ListLayout.h"

// The sales bills.
class TFdyxsgl1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyxsgl1(QObject *parent = nullptr);
};

extern QPointer<TFdyxsgl1> Fdyxsgl1;
