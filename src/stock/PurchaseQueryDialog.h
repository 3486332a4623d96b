#pragma once
#include "ui/DocumentListQuery.h"

class PurchaseListWindow;

// "按条件查询" of the purchases: dates, purchase or return, supplier, code, goods name,
// handler.
class PurchaseQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit PurchaseQueryDialog(PurchaseListWindow *list);

    QLineEdit *supplierEdit = nullptr;   // supplier
    QLineEdit *codeEdit = nullptr;   // code
    QLineEdit *goodsNameEdit = nullptr;   // goods name
    QLineEdit *employeeEdit = nullptr;   // handler

    Query conditions() const override;
};
