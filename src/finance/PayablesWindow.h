#pragma once
#include "DebtList.h"
#include <QPointer>

// "本店欠款（采购应付）": the payables, from the main menu.
class TFyffx1 : public DebtList {
    Q_OBJECT
public:
    explicit TFyffx1(QWidget *parent = nullptr);
    static void openWindow();
};

extern QPointer<TFyffx1> Fyffx1;
