#pragma once
#include "StockMoveList.h"
#include <QPointer>

// "其他出库": goods leaving stock for another reason than a sale; never refused for lack
// of stock.
class StockOutListWindow : public StockMoveList {
    Q_OBJECT
public:
    explicit StockOutListWindow(QWidget *parent = nullptr);
    // The main menu's "其他出库".
    static void openWindow();

protected:
    std::unique_ptr<StockEntry> entry() override;
};

extern QPointer<StockOutListWindow> stockOutListWindow;
