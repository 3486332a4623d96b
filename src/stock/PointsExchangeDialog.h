#pragma once
#include "ui/EntryDialog.h"
#include <functional>

class Dataset;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

// Enters points exchanges: the member (looked up on every change of the card, with the
// points the member has), the handler, the gift (looked up as its code is typed or
// scanned) and the quantity. Adding stays open for the member's next gift, the points
// shown falling after each save; modifying an un-audited exchange closes after saving.
class PointsExchangeDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit PointsExchangeDialog(QWidget *parent = nullptr);

    // "新增": today, every field empty, the numbers "0", scan mode.
    void prepareAdd();
    // "修改": the fields from the exchange the dataset stands on, in pick mode (so the
    // row's gift is not looked up again).
    void prepareModify(const Dataset &row);

    // Runs after every save (the list recomputes its totals).
    std::function<void()> onSaved;

    QDateEdit *dateEdit = nullptr;
    QLineEdit *cardEdit = nullptr;    // member card number
    QLineEdit *memberNameEdit = nullptr;
    QLineEdit *handlerEdit = nullptr;
    QLineEdit *giftCodeEdit = nullptr;
    QLineEdit *giftNameEdit = nullptr;
    QLineEdit *unitEdit = nullptr;
    QLineEdit *pointsPerUnitEdit = nullptr;
    QLineEdit *quantityEdit = nullptr;
    QLineEdit *pointsEdit = nullptr;    // points charged
    QLineEdit *remarkEdit = nullptr;
    QLineEdit *memberPointsEdit = nullptr;
    QToolButton *pickMemberButton = nullptr;
    QToolButton *pickHandlerButton = nullptr;
    QToolButton *pickGiftButton = nullptr;
    QLabel *SAO = nullptr;         // scan mode: "sao" looks the code up, "xuan" does not

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cardChanged();
    void giftCodeChanged();
    void recompute();
    void pickMember();
    void pickEmployee();
    void pickGift();

    qint64 m_row = 0;   // the exchange a modify rewrites
};
