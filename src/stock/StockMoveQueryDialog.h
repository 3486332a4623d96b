#pragma once
#include "ui/DocumentListQuery.h"

class StockMoveList;

// "按条件查询" shared by other stock-in and stock-out (modeLabel names the table): dates, audit
// state, type, code, goods name, handler.
class StockMoveQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit StockMoveQueryDialog(StockMoveList *list);

    QLineEdit *kindEdit = nullptr;   // type
    QLineEdit *codeEdit = nullptr;
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;   // handler

    Query conditions() const override;
};
