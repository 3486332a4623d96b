#pragma once
#include "StockMoveList.h"
#include <QPointer>

class QToolButton;

// "采购入库": purchase lines, today's unless a query found others, with their total
// quantity and amount. Each line is saved audited and posted to stock at once; "反审"
// takes the posting back so the line can be modified. A negative quantity (a return) is red.
class PurchaseListWindow : public StockMoveList {
    Q_OBJECT
public:
    explicit PurchaseListWindow(QWidget *parent = nullptr);
    // The main menu's and the toolbar's "采购".
    static void openWindow();

    QToolButton *SBbq = nullptr;

protected:
    void openQuery() override;
    std::unique_ptr<StockEntry> entry() override;
};

extern QPointer<PurchaseListWindow> purchaseListWindow;
