#pragma once
#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class BillUnderEdit;

// The line dialog of the sales bill: changes the quantity (mode "xgsl") or the price
// (mode "xgjg") of the current line of the bill under edit.
class BillLineDialog : public Form {
    Q_OBJECT
public:
    BillLineDialog(QWidget *parent, BillUnderEdit &bill);

    void fill(const QString &code, const QString &name, const QString &quantity, const QString &price,
              const QString &amount);

    QLabel *modeLabel = nullptr;          // "xgsl" or "xgjg"
    QLineEdit *codeEdit = nullptr;
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *priceEdit = nullptr;
    QLineEdit *quantityEdit = nullptr;
    QLineEdit *amountEdit = nullptr;
    QLabel *returnHintLabel = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *backButton = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void quantityChanged();
    void priceChanged();
    void showAmount();
    void refuseTooLarge();
    void save();
    BillUnderEdit &m_bill;
};
