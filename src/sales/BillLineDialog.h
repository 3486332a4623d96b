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

    QLabel *ST1 = nullptr;          // "xgsl" or "xgjg"
    QLineEdit *txm = nullptr;
    QLineEdit *ppgg = nullptr;
    QLineEdit *jg = nullptr;
    QLineEdit *sl = nullptr;
    QLineEdit *je = nullptr;
    QLabel *StaticText8 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void slChange();
    void jgChange();
    void showAmount();
    void refuseTooLarge();
    void BitBtn1Click();
    BillUnderEdit &m_bill;
};
