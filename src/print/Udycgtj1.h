#pragma once
#include "ListLayout.h"

// The purchase statistics; the grouping column QRL6/QRD6 prints only when the window's grid shows it.
class TFdycgtj1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdycgtj1(QObject *parent = nullptr);
};

extern QPointer<TFdycgtj1> Fdycgtj1;
