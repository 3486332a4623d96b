#pragma once
#include "GoodsLineList.h"
#include <QPointer>

// "积分兑换赠品": the members' points exchanged for gifts, today's unless a query chose
// others, with the quantity (panel 2) and the points charged (panel 4).
class PointsExchangeListWindow : public GoodsLineList {
    Q_OBJECT
public:
    explicit PointsExchangeListWindow(QWidget *parent = nullptr);
    // Menu item N306 and the navigation chart: the open window brought forward, or a new one.
    static void openWindow();

protected:
    void addRow() override;
    void modifyRow() override;
    void unauditRow() override;
    // Asks first, then refuses a row already un-audited (the purchase lists refuse first).
    void unauditSelected() override;
    void openQuery() override;
};

extern QPointer<PointsExchangeListWindow> pointsExchangeListWindow;
