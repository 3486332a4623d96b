#pragma once
#include "ReceiptLayout.h"

// USB receipt 2: no margins and a taller summary.
class ReceiptNoMarginsLayout : public ReceiptLayout {
    Q_OBJECT
public:
    explicit ReceiptNoMarginsLayout(QObject *parent = nullptr);
};

extern QPointer<ReceiptNoMarginsLayout> receiptNoMarginsLayout;
