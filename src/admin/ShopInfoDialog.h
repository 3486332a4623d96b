#pragma once
#include "ui/FieldMap.h"
#include "ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The shop information: name, print title, contacts, the footer lines of printed bills
// and receipts, and how checkout prints. Edits the one row of danwei.
class ShopInfoDialog : public Form {
    Q_OBJECT
public:
    explicit ShopInfoDialog(QWidget *parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12;
    QGroupBox *GroupBox1;   // 打印机设置
    QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5;
    QLabel *Label1;         // the note on serial receipt printers
    QCheckBox *CheckBox1;   // 打印后切纸: the plain-text receipt ends with a paper cut
    QCheckBox *CheckBox2;   // 现金收款后开钱箱: a cash checkout opens the drawer
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    // Closing, saved or not, signals closed(): the main window rebuilds its caption from
    // the stored shop name.
    void done(int r) override;

signals:
    void closed();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void BitBtn1Click();
    QList<QPair<QRadioButton *, QString>> modes() const; // each button and its value of dy
    FieldMap m_map;   // the boxes as typed, and the print mode dy
};
