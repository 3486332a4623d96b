#pragma once
#include "ui/DocumentListQuery.h"

class TFcgfx1;

// "按条件查询" of the purchases: dates, purchase or return, supplier, code, goods name,
// handler.
class TFcxcg1 : public DocumentListQuery {
    Q_OBJECT
public:
    explicit TFcxcg1(TFcgfx1 *list);

    QLineEdit *Edit4 = nullptr;   // supplier
    QLineEdit *Edit1 = nullptr;   // code
    QLineEdit *Edit2 = nullptr;   // goods name
    QLineEdit *Edit3 = nullptr;   // handler

    QStringList conditions() const override;
};
