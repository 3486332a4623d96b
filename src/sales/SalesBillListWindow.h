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

    QToolButton *unauditButton = nullptr;
    QToolButton *viewButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QFrame *legendShape = nullptr;
    QLabel *legendText = nullptr;
    QAction *deleteItem = nullptr;
    QAction *unauditItem = nullptr;

private:
    void FormShow() override;
    void unauditSelected();
    // The header row of the bill the list stands on.
    qint64 billId() const;
    void viewSelected();
    void deleteSelected();
    void openQuery();
    void printRows();
};

extern QPointer<SalesBillListWindow> salesBillListWindow;
