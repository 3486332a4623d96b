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
};
