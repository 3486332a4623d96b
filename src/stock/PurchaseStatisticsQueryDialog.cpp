#include "Ucxcgtj1.h"
#include "Ucgtj1.h"

using namespace Qt::StringLiterals;

TFcxcgtj1::TFcxcgtj1(TFcgtj1 *window) : StatisticsDialog(window, u"TFcxcgtj1"_s) {}
