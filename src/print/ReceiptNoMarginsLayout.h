#pragma once
#include "Udyxsd2.h"

// USB receipt 2: no margins and a taller summary.
class TFdyxsd3 : public TFdyReceipt {
    Q_OBJECT
public:
    explicit TFdyxsd3(QObject *parent = nullptr);
};

extern QPointer<TFdyxsd3> Fdyxsd3;
