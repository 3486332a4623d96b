#pragma once
#include "sales/logic/SalesPrint.h"
#include "ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class BillUnderEdit;

// The checkout (结帐收款): takes what the customer pays for the counter's bill, shows the
// change, prints as the shop prints, then saves the bill audited and posts it.
class CheckoutDialog : public Form {
    Q_OBJECT
public:
    // Shows the bill's points, the member's points after the bill and the amount due.
    CheckoutDialog(QWidget *parent, BillUnderEdit &bill);

    // True once the bill was saved and posted.
    bool settled() const { return m_settled; }
    // What the printouts show of this checkout.
    SalesPrint::Bill printValues() const;

    QLabel *billPointsLabel = nullptr;
    QLineEdit *billPointsEdit = nullptr;
    QLabel *pointsLabel = nullptr;
    QLineEdit *pointsEdit = nullptr;
    QLabel *dueLabel = nullptr;
    QLineEdit *dueEdit = nullptr;
    QLabel *paidLabel = nullptr;
    QLineEdit *paidEdit = nullptr;
    QToolButton *paidInFullButton = nullptr;
    QLabel *changeLabel = nullptr;
    QLineEdit *changeEdit = nullptr;
    QCheckBox *printCheck = nullptr;
    QPushButton *previewButton = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *backButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *printButton = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paidChanged();
    void dueChanged();
    void paidLeft();
    void showChange(const QString &text);
    void payInFull();
    void preview();
    void confirm();
    void save();
    void print();
    void saveOffline(const Decimal &due, const Decimal &paid);

    BillUnderEdit &m_bill;
    bool m_settled = false;
};
