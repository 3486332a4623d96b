#pragma once
#include "DebtList.h"
#include <QPointer>

// "顾客欠款（销售应收）": the receivables, from the main menu.
class ReceivablesWindow : public DebtList {
    Q_OBJECT
public:
    explicit ReceivablesWindow(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<ReceivablesWindow> receivablesWindow;
