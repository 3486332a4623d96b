#pragma once
#include "sales/logic/SalesBill.h"
#include "util/Decimal.h"
#include <QString>

// What the sales goods picker needs from the sales bill being entered: the bill number
// (dh), the member's discount (zk) and level (dj; "无卡顾客" earns no points), and a way
// to show the bill's totals (E1, E2, bcjf) again after a line was added; addGoods adds the
// picked goods as a line (a sink may add it its own way, as the counter does).
//
// The sales entry window derives from it; while it lives it is the current sink:
//     class CounterWindow : public ChildWindow, public SalesLineSink { … };
//     CounterWindow::CounterWindow() { becomeCurrent(); }
// A sink stops being current when it is destroyed.
class SalesLineSink {
public:
    virtual ~SalesLineSink();
    virtual QString billNumber() const = 0;
    virtual Decimal memberDiscount() const = 0;
    virtual QString memberLevel() const = 0;
    virtual void refreshTotals() = 0;
    virtual void addGoods(const SalesBill::Goods &goods);

    // The open sales bill, nullptr when none.
    static SalesLineSink *current();

protected:
    void becomeCurrent();
};
