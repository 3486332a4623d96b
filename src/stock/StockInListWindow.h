#pragma once
#include "StockMoveList.h"
#include <QPointer>

// "其他入库": goods taken into stock for another reason than a purchase.
class TFrkfx1 : public StockMoveList {
    Q_OBJECT
public:
    explicit TFrkfx1(QWidget *parent = nullptr);
    // The main menu's "其他入库".
    static void openWindow();

protected:
    std::unique_ptr<StockEntry> entry() override;
};

extern QPointer<TFrkfx1> Frkfx1;
