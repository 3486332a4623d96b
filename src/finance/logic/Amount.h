#pragma once
#include "util/Decimal.h"
#include <QString>

// The amount boxes of the finance dialogs as typed, made ready to save: a lone "-" counts
// as zero, more than two decimals are rounded with the mask "0.00", and anything that is
// not a number is refused before a row is touched.
struct Amount {
    bool ok = false;
    Decimal value;
    QString text;      // what the box shows afterwards
    QString message;   // why it was refused

    // caption names the box in the refusal ("应收金额").
    static Amount normalise(const QString &typed, const QString &caption, bool allowMinus);
};
