#pragma once
#include "ui/DocumentListQuery.h"

class QLineEdit;
class PointsExchangeListWindow;

// "按条件查询" of the points exchanges: member card, gift code and name, handler, the
// audit flag and the dates.
class PointsExchangeQueryDialog : public DocumentListQuery {
    Q_OBJECT
public:
    explicit PointsExchangeQueryDialog(PointsExchangeListWindow *list);

    QLineEdit *Edit4 = nullptr;   // member card
    QLineEdit *Edit1 = nullptr;   // gift code
    QLineEdit *Edit2 = nullptr;   // gift name
    QLineEdit *Edit3 = nullptr;   // handler

    Query conditions() const override;
};
