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

    QLineEdit *shopNameEdit, *printTitleEdit, *contactEdit, *phoneEdit, *faxEdit, *addressEdit, *note1Edit, *note2Edit, *billFooter1Edit, *billFooter2Edit, *receiptFooter1Edit, *receiptFooter2Edit;
    QGroupBox *printerBox;
    QRadioButton *parallelReceiptRadio, *billRadio, *noPrintRadio, *usbReceipt1Radio, *usbReceipt2Radio;
    QLabel *serialPrinterNote;         // the note on serial receipt printers
    QCheckBox *cutPaperCheck;   // 打印后切纸: the plain-text receipt ends with a paper cut
    QCheckBox *openDrawerCheck;   // 现金收款后开钱箱: a cash checkout opens the drawer
    QPushButton *saveButton;
    QPushButton *closeButton;

    // Closing, saved or not, signals closed(): the main window rebuilds its caption from
    // the stored shop name.
    void done(int r) override;

signals:
    void closed();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void save();
    QList<QPair<QRadioButton *, QString>> modes() const; // each button and its value of dy
    FieldMap m_map;   // the boxes as typed, and the print mode dy
};
