#pragma once
#include "DebtView.h"
#include "ui/DocumentListQuery.h"

class QLabel;
class QLineEdit;

// "按条件查询" of the repayment lists: dates, audit state, counterparty and employee. The
// counterparty is the member's card or name, or the supplier, as the list's party says.
class RepaymentQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    RepaymentQueryDialog(DocumentList *list, DebtParty party);
    DebtParty party() const { return m_party; }

    QLineEdit *partyEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;

    Query conditions() const override;

private:
    DebtParty m_party;
};
