#pragma once
#include "ui/LineQuery.h"
#include "ui/ListWindow.h"
#include <QPointer>

class QFrame;
class QLabel;
class QToolButton;

// The sales detail rows the statistics count: member card, goods, salesperson.
const LineSource &salesLines();

// "销售明细表": the sales detail rows (xsfx), today's unless a query or a statistics
// drill-down chose others, with their totals. Cost and margin for the administrator only.
class SalesDetailWindow : public ListWindow {
    Q_OBJECT
public:
    explicit SalesDetailWindow(QWidget *parent = nullptr);
    static void openWindow();

    // The rows of the conditions, in entry order, with their totals (panels 2, 4, 5, 6).
    void query(const Query &conditions);

    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QFrame *legendShape = nullptr;
    QLabel *legendText = nullptr;

private:
    void FormShow() override;
};

extern QPointer<SalesDetailWindow> salesDetailWindow;
