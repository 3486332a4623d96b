#pragma once
#include "ui/EntryDialog.h"
#include <QDate>
#include <functional>

struct DebtView;
class QDateEdit;
class QToolButton;

// The entry of one debt by hand: a member's receivable (TFtjysfx1) or the shop's payable
// to a supplier (TFtjyffx1). Add mode numbers the debt and stays open for the next one.
class DebtEntry : public EntryDialog {
    Q_OBJECT
public:
    DebtEntry(const DebtView &view, QWidget *parent = nullptr);

    QDateEdit *dateEdit = nullptr;
    QLineEdit *partyEdit = nullptr;   // card number, or the supplier
    QLineEdit *memberNameEdit = nullptr;   // member name (receivables only)
    QLineEdit *amount = nullptr;  // object name Edit2
    QLineEdit *handlerEdit = nullptr;
    QLineEdit *remark = nullptr;  // object name Edit5 (receivables) or Edit4 (payables)
    QLineEdit *dh = nullptr;      // the number, hidden
    QToolButton *pickPartyButton = nullptr;
    QToolButton *pickHandlerButton = nullptr;

    // Add mode: numbers the day's next debt (reopening the debts dataset on today's); false
    // with the warning when the day is full.
    bool prepareAdd(const QDate &today);
    // Modify mode: from the debt dataset's current row.
    void fillFromCurrent();
    // After each save: the list's total over the loaded rows.
    std::function<void()> saved;

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickParty();
    void pickHandler();
    void cardChanged();
    const DebtView &m_view;
    QDate m_today;
    qint64 m_row = 0;   // the debt a modify rewrites
};
