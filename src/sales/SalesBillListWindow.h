#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QToolButton;

// "销售出库单": the saved sales bills, today's by sales date unless a query found others,
// with their totals. From here a bill is viewed, un-audited (held again for the counter)
// or deleted.
class SalesBillListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit SalesBillListWindow(QWidget *parent = nullptr);
    // The main menu's "销售单据".
    static void openWindow();

    // The query dialog's statement: sums into panels 2 and 3, then the rows.
    void query(const Query &conditions, const QString &order);

    QToolButton *SB44 = nullptr;
    QToolButton *SB55 = nullptr;
    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QFrame *Shape2 = nullptr;
    QLabel *StaticText5 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;

private:
    void FormShow() override;
    void SB44Click();
    // The header row of the bill the list stands on.
    qint64 billId() const;
    void SB55Click();
    void SB66Click();
    void SB77Click();
    void SB88Click();
};

extern QPointer<SalesBillListWindow> salesBillListWindow;
