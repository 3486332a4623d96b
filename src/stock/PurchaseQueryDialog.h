#pragma once
#include "ui/DocumentListQuery.h"

class PurchaseListWindow;

// "按条件查询" of the purchases: dates, purchase or return, supplier, code, goods name,
// handler.
class PurchaseQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit PurchaseQueryDialog(PurchaseListWindow *list);

    QLineEdit *Edit4 = nullptr;   // supplier
    QLineEdit *Edit1 = nullptr;   // code
    QLineEdit *Edit2 = nullptr;   // goods name
    QLineEdit *Edit3 = nullptr;   // handler

    Query conditions() const override;
};
