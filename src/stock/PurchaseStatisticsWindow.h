#pragma once
#include "ui/StatisticsWindow.h"
#include <QPointer>

// The purchase rows the statistics count: supplier, goods, handler.
const LineSource &purchaseLines();

// "采购统计表": quantity and amount purchased per goods, optionally per supplier or
// handler, with the drill-down into the purchase list. Every operator sees everything.
class PurchaseStatisticsWindow : public StatisticsWindow {
    Q_OBJECT
public:
    explicit PurchaseStatisticsWindow(QWidget *parent = nullptr);
    static void openWindow();

protected:
    void openDialog() override;
    void drill(const Query &conditions) override;
    ListLayout *printLayout() const override;
};

extern QPointer<PurchaseStatisticsWindow> purchaseStatisticsWindow;
