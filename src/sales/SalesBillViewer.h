#pragma once
#include "ui/ChildWindow.h"
#include "ui/KeyMap.h"
#include <QPointer>

class DbGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// "浏览销售出库单": one saved sales bill, read-only, laid out as at the counter. It shows
// the bill on which the list's shared header dataset stands, and its buttons move that
// dataset (so the list's current row follows).
class SalesBillViewer : public ChildWindow {
    Q_OBJECT
public:
    explicit SalesBillViewer(QWidget *parent = nullptr);
    ~SalesBillViewer() override;
    // Brings the viewer up (the open one, or a new one).
    static void openWindow();
    // Fills the viewer from the current header of salesBills and opens its lines in billLines.
    void showCurrentBill();

    QWidget *headerPanel = nullptr;
    QFrame *headerShape = nullptr;
    QLabel *modeLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *shbj = nullptr;
    QLineEdit *dh = nullptr;
    QLabel *salespersonLabel = nullptr;
    QLineEdit *jsr = nullptr;
    QLineEdit *rq = nullptr;
    QLabel *cardLabel = nullptr;
    QLineEdit *hybm = nullptr;
    QLineEdit *hymc = nullptr;
    QLineEdit *ztbj = nullptr;
    QLineEdit *dj = nullptr;
    QLineEdit *zk = nullptr;
    QLineEdit *bcjf = nullptr;
    QLineEdit *dhdz = nullptr;
    QLabel *remarkLabel = nullptr;
    QLineEdit *bz = nullptr;
    DbGrid *linesGrid = nullptr;
    QPushButton *firstButton = nullptr;
    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *lastButton = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *closeButton = nullptr;
    QStatusBar *totalsBar = nullptr;
    QList<QLabel *> StatusPanels;

protected:
    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void hybmChange();
    bool tablesOpen();
    void showFirst();
    void showPrevious();
    void showNext();
    void showLast();
    void printBill();

    KeyMap m_keys;
};

extern QPointer<SalesBillViewer> salesBillViewer;
