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

    QWidget *Panel1 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *ST1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *shbj = nullptr;
    QLineEdit *dh = nullptr;
    QLabel *StaticText4 = nullptr;
    QLineEdit *jsr = nullptr;
    QLineEdit *rq = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *hybm = nullptr;
    QLineEdit *hymc = nullptr;
    QLineEdit *ztbj = nullptr;
    QLineEdit *dj = nullptr;
    QLineEdit *zk = nullptr;
    QLineEdit *bcjf = nullptr;
    QLineEdit *dhdz = nullptr;
    QLabel *StaticText9 = nullptr;
    QLineEdit *bz = nullptr;
    DbGrid *DBGrid1 = nullptr;
    QPushButton *BB1 = nullptr;
    QPushButton *BB2 = nullptr;
    QPushButton *BB3 = nullptr;
    QPushButton *BB4 = nullptr;
    QPushButton *BB5 = nullptr;
    QPushButton *BB6 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> StatusPanels;

protected:
    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void hybmChange();
    bool tablesOpen();
    void BB1Click();
    void BB2Click();
    void BB3Click();
    void BB4Click();
    void BB5Click();

    KeyMap m_keys;
};

extern QPointer<SalesBillViewer> salesBillViewer;
