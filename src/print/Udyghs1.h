/*
 * Declares the suppliers printout class and its shared Fdyghs1 pointer.
 */
#pragma once
#include "ListLayout.h"

// The suppliers list.
class TFdyghs1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyghs1(QObject *parent = nullptr);
};

extern QPointer<TFdyghs1> Fdyghs1;
