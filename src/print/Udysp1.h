/*
 * Declares the goods price list printout and its Fdysp1 pointer.
 */
#pragma once
#include "ListLayout.h"

// The goods list.
class TFdysp1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdysp1(QObject *parent = nullptr);
};

extern QPointer<TFdysp1> Fdysp1;
