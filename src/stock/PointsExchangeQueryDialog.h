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

    QLineEdit *memberEdit = nullptr;   // member card
    QLineEdit *giftCodeEdit = nullptr;
    QLineEdit *giftNameEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;   // handler

    Query conditions() const override;
};
