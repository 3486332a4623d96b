#pragma once
#include "ui/DocumentListQuery.h"

class QLineEdit;

// "按条件查询" of the other income and expenses: item, employee, category and dates.
class IncomeExpenseQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit IncomeExpenseQueryDialog(DocumentList *list);

    QLineEdit *Edit1 = nullptr;   // item
    QLineEdit *Edit2 = nullptr;   // employee

    Query conditions() const override;
};
