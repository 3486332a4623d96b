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

    QGroupBox *groupsBox;
    QCheckBox *basicDataCheck;
    QCheckBox *membersCheck;
    QCheckBox *purchasesCheck;
    QCheckBox *salesCheck;
    QCheckBox *stockCheck;
    QCheckBox *financeCheck;
    QPushButton *clearButton;
    QPushButton *cancelButton;

private:
    void clearChosen();
};
