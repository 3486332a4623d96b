#pragma once
#include "StockMoveList.h"
#include <QPointer>

// "其他入库": goods taken into stock for another reason than a purchase.
class StockInListWindow : public StockMoveList {
    Q_OBJECT
public:
    explicit StockInListWindow(QWidget *parent = nullptr);
    // The main menu's "其他入库".
    static void openWindow();

protected:
    std::unique_ptr<StockEntry> entry() override;
};

extern QPointer<StockInListWindow> stockInListWindow;
