#pragma once
#include "DebtView.h"
#include "ui/QueryDialog.h"
#include <functional>

// "按条件查询" of the debt lists: one counterparty box, matched against the member's card
// and name or the supplier, as the list's party says. The list runs the conditions.
class DebtQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    using Run = std::function<void(const Query &conditions)>;
    DebtQueryDialog(QWidget *parent, DebtParty party, Run run);
    DebtParty party() const { return m_party; }

    QLineEdit *partyEdit = nullptr;
    Query conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    DebtParty m_party;
    Run m_run;
};
