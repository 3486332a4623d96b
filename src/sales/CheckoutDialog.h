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

    QLabel *StaticText1 = nullptr;
    QLineEdit *bcjf = nullptr;
    QLabel *StaticText5 = nullptr;
    QLineEdit *zjf = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *yse = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *zhifu = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLineEdit *zhaoling = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *shen = nullptr;
    QPushButton *dayin = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zhifuChange();
    void yseChange();
    void zhifuExit();
    void showChange(const QString &text);
    void SpeedButton1Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void shenClick();
    void dayinClick();

    BillUnderEdit &m_bill;
    bool m_settled = false;
};
