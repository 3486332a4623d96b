#pragma once
#include "masterdata/SalesLineSink.h"
#include "sales/logic/SalesBill.h"
#include "ui/ChildWindow.h"
#include "ui/KeyMap.h"
#include <QPointer>

class DbGrid;
class QAction;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The counter: the sales bill (销售出库单) keyed line by line for a member or the walk-in
// customer, held (F8) or settled through the checkout (F7). Held bills come back with F5.
class TFtjxsd1 : public ChildWindow, public SalesLineSink {
    Q_OBJECT
public:
    explicit TFtjxsd1(QWidget *parent = nullptr);
    ~TFtjxsd1() override;

    // Opens the window (or brings the open one forward): menu item N302.
    static void openWindow();

    SalesBill::Mode mode() const;
    // The bill's totals (E1, E2, bcjf) recomputed from its lines.
    void recomputeTotals();
    // What the goods picker beside the window adds its lines with.
    QString billNumber() const override;
    Decimal memberDiscount() const override;
    QString memberLevel() const override;
    void refreshTotals() override { recomputeTotals(); }
    // The held-bill picker's choice: the window switches to modify mode on that bill.
    void loadHeldBill();
    // After a completed checkout: the next bill (new mode) or a new one (modify mode).
    void afterCheckout(SalesBill::Mode mode);
    // The values of the bill as they are shown, for saving.
    SalesBill::Header header() const;

    QWidget *Panel1 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLineEdit *jsr = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *dh = nullptr;
    QLabel *ST1 = nullptr;
    QLabel *shbj = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *hybm = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLineEdit *hymc = nullptr;
    QLineEdit *ztbj = nullptr;
    QLineEdit *dj = nullptr;
    QLineEdit *zk = nullptr;
    QLineEdit *zjf = nullptr;
    QLabel *StaticText9 = nullptr;
    QLineEdit *bz = nullptr;
    QLineEdit *dhdz = nullptr;
    QLineEdit *bcjf = nullptr;
    DbGrid *DBGrid1 = nullptr;
    QMenu *PM1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QLabel *StaticText5 = nullptr;
    QLineEdit *E1 = nullptr;
    QLabel *StaticText6 = nullptr;
    QLineEdit *E2 = nullptr;
    QLabel *StaticText11 = nullptr;
    QLineEdit *txm = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLabel *StaticText10 = nullptr;
    QLineEdit *ppgg = nullptr;
    QLineEdit *dw = nullptr;
    QLineEdit *zkbj = nullptr;
    QLineEdit *yjg = nullptr;
    QLineEdit *cbjg = nullptr;
    QLineEdit *jfjs = nullptr;
    QToolButton *SB1 = nullptr;
    QToolButton *SB2 = nullptr;
    QToolButton *SB3 = nullptr;
    QToolButton *SB4 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QPushButton *BB2 = nullptr;
    QPushButton *newButton = nullptr;   // object name "new"
    QPushButton *BB4 = nullptr;
    QPushButton *BB5 = nullptr;
    QPushButton *BB6 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void bindKeys();
    void newClick();
    void hybmChange();
    void txmChange();
    bool txmEnter();
    void selectWalkInCard();
    void focusCard();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SB1Click();
    void SB2Click();
    void SB3Click();
    void SB4Click();
    void BB2Click();
    void BB4Click();
    void BB5Click();
    void BB6Click();
    void ownLines();
    bool tablesOpen();
    bool checksBeforeSaving();
    void changeLineDialog(const QString &caption, const QString &modeFlag);
    void setNumber(const QString &number);
    void resetForNextBill();
    void clearGoodsFields();
    bool nextBillNumber();

    KeyMap m_keys;
    bool m_closing = false;
};

extern QPointer<TFtjxsd1> Ftjxsd1;
