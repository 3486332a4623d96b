#pragma once
#include "ui/DocumentListQuery.h"

class QLineEdit;

// "按条件查询" of the other income and expenses: item, employee, category and dates.
class IncomeExpenseQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit IncomeExpenseQueryDialog(DocumentList *list);

    QLineEdit *itemEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;

    Query conditions() const override;
};
