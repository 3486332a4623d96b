#pragma once
#include "ui/Form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

// The clearing dialog: empties the ticked groups of tables, keeping the administrator,
// the walk-in customer and the shop information.
class ClearDataDialog : public Form {
    Q_OBJECT
public:
    explicit ClearDataDialog(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QCheckBox *CB1;
    QCheckBox *CB0;
    QCheckBox *CB2;
    QCheckBox *CB3;
    QCheckBox *CB4;
    QCheckBox *CB5;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void BitBtn1Click();
};
