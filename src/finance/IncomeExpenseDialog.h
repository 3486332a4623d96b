#pragma once
#include "ui/EntryDialog.h"
#include <functional>

class QComboBox;
class QDateEdit;
class QToolButton;

// One other income or expense ("新增其他收支" / "修改其他收支"). The category is chosen
// from "收入" and "支出" only: a typed category would save an amount in neither column.
class IncomeExpenseDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit IncomeExpenseDialog(QWidget *parent = nullptr);

    QDateEdit *dateEdit = nullptr;
    QLineEdit *handlerEdit = nullptr;
    QComboBox *kindCombo = nullptr;
    QLineEdit *itemEdit = nullptr;
    QLineEdit *amountEdit = nullptr;
    QLineEdit *remarkEdit = nullptr;
    QToolButton *pickHandlerButton = nullptr;
    QToolButton *pickItemButton = nullptr;

    void prepareAdd();
    // Modify mode: from incomeExpenses's current row.
    void fillFromCurrent();
    // After each save: the list's three totals over the loaded rows.
    std::function<void()> saved;

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickHandler();
    void pickItem();

    qint64 m_row = 0;   // the row a modify rewrites
};
