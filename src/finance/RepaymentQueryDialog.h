#pragma once
#include "ui/DocumentListQuery.h"

class QLabel;
class QLineEdit;

// "按条件查询" of the repayment lists: dates, audit state, counterparty and employee. The
// counterparty is the member's card or name (target "skfx") or the supplier ("fkfx").
class RepaymentQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    RepaymentQueryDialog(DocumentList *list, const QString &target);

    QLineEdit *partyEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;
    QLabel *st1 = nullptr;   // the target

    Query conditions() const override;
};
