#pragma once
#include "DebtList.h"
#include <QPointer>

// "本店欠款（采购应付）": the payables, from the main menu.
class PayablesWindow : public DebtList {
    Q_OBJECT
public:
    explicit PayablesWindow(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<PayablesWindow> payablesWindow;
