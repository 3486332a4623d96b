#pragma once
#include "ui/SearchPicker.h"

// "选择厂商资料": picks a supplier for the purchase entry ("tjcg"), the payable entry
// ("tjyffx") and the restock window ("xgkc3"), narrowing by name and address as typed.
class SupplierPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit SupplierPicker(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;   // name
    QLineEdit *Edit2 = nullptr;   // address

    static QString receivingEdit(const QString &tag);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
