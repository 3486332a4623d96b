#pragma once
#include "ListLayout.h"

// The members list and the birthday reminders.
class TFdykh1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdykh1(QObject *parent = nullptr);
};

extern QPointer<TFdykh1> Fdykh1;
