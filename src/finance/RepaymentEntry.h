#pragma once
#include "ui/EntryDialog.h"
#include <functional>

struct DebtView;
class QDateEdit;
class QToolButton;

// A repayment against one debt: a member's (TFtjskfx1) or the shop's to a supplier
// (TFtjfkfx1). Saving posts it against the debt at once.
class RepaymentEntry : public EntryDialog {
    Q_OBJECT
public:
    RepaymentEntry(const DebtView &view, QWidget *parent = nullptr);

    QDateEdit *dateEdit = nullptr;
    QLineEdit *payerEdit = nullptr;   // card number, or the supplier
    QLineEdit *memberNameEdit = nullptr;   // member name (customer repayments only)
    QLineEdit *debtNumberEdit = nullptr;
    QLineEdit *owedEdit = nullptr;   // still owed
    QLineEdit *paymentEdit = nullptr;   // this payment
    QLineEdit *handlerEdit = nullptr;
    QLineEdit *remarkEdit = nullptr;
    QToolButton *pickDebtButton = nullptr;
    QToolButton *pickHandlerButton = nullptr;

    void prepareAdd();
    // Modify mode: from the repayments dataset's current row.
    void fillFromCurrent();
    // After each save: the list's total over the loaded rows.
    std::function<void()> saved;

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickDebt();
    void pickHandler();
    const DebtView &m_view;
    qint64 m_row = 0;   // the repayment a modify rewrites
};
