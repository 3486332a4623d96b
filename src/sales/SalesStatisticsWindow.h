#pragma once
#include "ui/StatisticsWindow.h"
#include <QPointer>

// "销售统计表": quantity, amount, cost and margin per goods, optionally per member or
// salesperson, with the drill-down into the sales details.
class TFxstj1 : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TFxstj1(QWidget *parent = nullptr);
    static void openWindow();

protected:
    void openDialog() override;
    void drill(const QStringList &conditions) override;
    TFdyList *printLayout() const override;
};

// "按条件统计" of the sales statistics.
class TFcxxstj1 : public StatisticsDialog {
    Q_OBJECT
public:
    explicit TFcxxstj1(TFxstj1 *window) : StatisticsDialog(window, QStringLiteral("TFcxxstj1")) {}
};

extern QPointer<TFxstj1> Fxstj1;
