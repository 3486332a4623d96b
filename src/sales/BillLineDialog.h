#pragma once
#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class BillUnderEdit;

// The line dialog of the sales bill: changes the quantity or the price of the current line
// of the bill under edit; the one being changed takes the focus.
class BillLineDialog : public Form {
    Q_OBJECT
public:
    enum class Change { Quantity, Price };
    BillLineDialog(QWidget *parent, BillUnderEdit &bill, Change change);

    void fill(const QString &code, const QString &name, const QString &quantity, const QString &price,
              const QString &amount);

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
    QLineEdit *changedEdit() const;
    BillUnderEdit &m_bill;
    Change m_change;
};
