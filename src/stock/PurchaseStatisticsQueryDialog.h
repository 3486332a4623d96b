#pragma once
#include "ui/StatisticsWindow.h"

class TFcgtj1;

// "按条件统计" of the purchase statistics: by supplier (RB2) or handler (RB3).
class TFcxcgtj1 : public StatisticsDialog {
    Q_OBJECT
public:
    explicit TFcxcgtj1(TFcgtj1 *window);
};
