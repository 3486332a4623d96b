#pragma once
#include "ui/StatisticsWindow.h"

class PurchaseStatisticsWindow;

// "按条件统计" of the purchase statistics: by supplier (RB2) or handler (RB3).
class PurchaseStatisticsQueryDialog : public StatisticsDialog {
    Q_OBJECT
public:
    explicit PurchaseStatisticsQueryDialog(PurchaseStatisticsWindow *window);
};
