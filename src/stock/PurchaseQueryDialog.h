#pragma once
#include "ui/DocumentListQuery.h"

class PurchaseListWindow;

// "按条件查询" of the purchases: dates, purchase or return, supplier, code, goods name,
// handler.
class PurchaseQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit PurchaseQueryDialog(PurchaseListWindow *list);

    QLineEdit *supplierEdit = nullptr;
    QLineEdit *codeEdit = nullptr;
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;   // handler

    Query conditions() const override;
};
