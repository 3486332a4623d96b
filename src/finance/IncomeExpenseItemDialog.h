#pragma once
#include "ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "新增收支项目": items one after another; a category never holds the same item twice.
class IncomeExpenseItemDialog : public Form {
    Q_OBJECT
public:
    explicit IncomeExpenseItemDialog(QWidget *parent = nullptr);

    QComboBox *kindCombo = nullptr;
    QLineEdit *itemEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void save();
};
