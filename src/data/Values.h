#pragma once
#include "util/Decimal.h"
#include <QString>
#include <QVariant>

// A stored value as the program reads it, whichever engine gave it: the shortest text of an
// amount, and the amount of a number or of a text that parses as one (otherwise zero).
namespace Values {
QString text(const QVariant &v);
Decimal decimal(const QVariant &v);
} // namespace Values
