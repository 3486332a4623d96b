#pragma once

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
class QWidget;

// The counter's controls and where they stand (812 × 523 on the cream panel Panel1): the
// header row (salesperson jsr, date, the number dh and the mode flag ST1), the member row
// (card hybm and what it finds), the remark row, the lines grid DBGrid1 with its popup PM1,
// the totals E1 / E2, the code txm being keyed with its name ppgg (the unit, discount flag
// and prices kept out of sight), the line keys SB1 … SB4 and the big buttons BB2 … BB6.
// The window derives from it, so the controls are its members; it connects them.
struct CounterLayout {
    void setupUi(QWidget *window);

    QWidget *panel = nullptr;
    QLabel *salespersonLabel = nullptr;
    QLineEdit *salespersonEdit = nullptr;
    QToolButton *salespersonButton = nullptr;
    QDateEdit *dateEdit = nullptr;
    QFrame *headerFrame = nullptr;
    QLabel *auditLabel = nullptr;
    QLineEdit *numberEdit = nullptr;
    QLabel *modeLabel = nullptr;
    QLabel *billKindLabel = nullptr;
    QLabel *cardLabel = nullptr;
    QLineEdit *cardEdit = nullptr;
    QToolButton *memberButton = nullptr;
    QLineEdit *memberNameEdit = nullptr;
    QLineEdit *cardStatusEdit = nullptr;
    QLineEdit *levelEdit = nullptr;
    QLineEdit *discountEdit = nullptr;
    QLineEdit *pointsEdit = nullptr;
    QLabel *remarkLabel = nullptr;
    QLineEdit *remarkEdit = nullptr;
    QLineEdit *contactEdit = nullptr;
    QLineEdit *billPointsEdit = nullptr;
    DbGrid *linesGrid = nullptr;
    QMenu *linesMenu = nullptr;
    QAction *deleteLineAction = nullptr;
    QAction *quantityAction = nullptr;
    QAction *priceAction = nullptr;
    QLabel *quantityTotalLabel = nullptr;
    QLineEdit *quantityTotalEdit = nullptr;
    QLabel *amountTotalLabel = nullptr;
    QLineEdit *amountTotalEdit = nullptr;
    QLabel *codeLabel = nullptr;
    QLineEdit *codeEdit = nullptr;
    QToolButton *goodsButton = nullptr;
    QLabel *goodsNameLabel = nullptr;
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *unitEdit = nullptr;
    QLineEdit *discountFlagEdit = nullptr;
    QLineEdit *listPriceEdit = nullptr;
    QLineEdit *costEdit = nullptr;
    QLineEdit *pointsBaseEdit = nullptr;
    QToolButton *addLineButton = nullptr;
    QToolButton *deleteLineButton = nullptr;
    QToolButton *quantityButton = nullptr;
    QToolButton *priceButton = nullptr;
    QGroupBox *buttonsBox = nullptr;
    QPushButton *heldButton = nullptr;
    QPushButton *newButton = nullptr;   // object name "new"
    QPushButton *checkoutButton = nullptr;
    QPushButton *holdButton = nullptr;
    QPushButton *closeButton = nullptr;
};
