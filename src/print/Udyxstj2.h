/*
 * Declares the employee commission printout and its Fdyxstj2 pointer.
 */
#pragma once
#include "ListLayout.h"

// The employee commission.
class TFdyxstj2 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyxstj2(QObject *parent = nullptr);
};

extern QPointer<TFdyxstj2> Fdyxstj2;
