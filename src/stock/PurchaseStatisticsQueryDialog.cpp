/*
 * Gives the purchase statistics a StatisticsDialog under the form name TFcxcgtj1, adding nothing
 * of its own.
 */
#include "PurchaseStatisticsQueryDialog.h"
#include "PurchaseStatisticsWindow.h"

using namespace Qt::StringLiterals;

PurchaseStatisticsQueryDialog::PurchaseStatisticsQueryDialog(PurchaseStatisticsWindow *window) : StatisticsDialog(window, u"TFcxcgtj1"_s) {}
