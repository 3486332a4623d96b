#pragma once
#include "ui/StatisticsWindow.h"
#include <QPointer>

// "销售统计表": quantity, amount, cost and margin per goods, optionally per member or
// salesperson, with the drill-down into the sales details.
class SalesStatisticsWindow : public StatisticsWindow {
    Q_OBJECT
public:
    explicit SalesStatisticsWindow(QWidget *parent = nullptr);
    static void openWindow();

protected:
    void openDialog() override;
    void drill(const Query &conditions) override;
    ListLayout *printLayout() const override;
};

// "按条件统计" of the sales statistics.
class SalesStatisticsQueryDialog : public StatisticsDialog {
    Q_OBJECT
public:
    explicit SalesStatisticsQueryDialog(SalesStatisticsWindow *window) : StatisticsDialog(window, QStringLiteral("TFcxxstj1")) {}
};

extern QPointer<SalesStatisticsWindow> salesStatisticsWindow;
