#pragma once
#include "DebtList.h"
#include <QPointer>

// "顾客欠款（销售应收）": the receivables, from the main menu.
class TFysfx1 : public DebtList {
    Q_OBJECT
public:
    explicit TFysfx1(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<TFysfx1> Fysfx1;
