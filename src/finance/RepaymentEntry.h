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

    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit1 = nullptr;   // card number, or the supplier
    QLineEdit *Edit7 = nullptr;   // member name (customer repayments only)
    QLineEdit *Edit2 = nullptr;   // the debt's number
    QLineEdit *Edit3 = nullptr;   // still owed
    QLineEdit *Edit4 = nullptr;   // this payment
    QLineEdit *Edit5 = nullptr;   // handler
    QLineEdit *Edit6 = nullptr;   // remark
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;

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
