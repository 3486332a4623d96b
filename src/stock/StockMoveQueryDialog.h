#pragma once
#include "ui/DocumentListQuery.h"

class StockMoveList;

// "按条件查询" shared by other stock-in and stock-out (ST1 names the table): dates, audit
// state, type, code, goods name, handler.
class StockMoveQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit StockMoveQueryDialog(StockMoveList *list);

    QLineEdit *Edit4 = nullptr;   // type
    QLineEdit *Edit1 = nullptr;   // code
    QLineEdit *Edit2 = nullptr;   // goods name
    QLineEdit *Edit3 = nullptr;   // handler

    Query conditions() const override;
};
