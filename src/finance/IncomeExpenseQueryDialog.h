#pragma once
#include "ui/DocumentListQuery.h"

class QLineEdit;

// "按条件查询" of the other income and expenses: item, employee, category and dates.
class TFcxszfx1 : public DocumentListQuery {
    Q_OBJECT
public:
    explicit TFcxszfx1(DocumentList *list);

    QLineEdit *Edit1 = nullptr;   // item
    QLineEdit *Edit2 = nullptr;   // employee

    QStringList conditions() const override;
};
