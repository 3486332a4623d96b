#pragma once
#include "ui/QueryDialog.h"
#include <functional>

// "按条件查询" of the debt lists: one counterparty box, matched against the member's card
// and name (target "ysfx") or the supplier (target "yffx"). The list runs the conditions.
class DebtQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    using Run = std::function<void(const Query &conditions)>;
    DebtQueryDialog(QWidget *parent, const QString &target, Run run);

    QLineEdit *partyEdit = nullptr;
    Query conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    Run m_run;
};
