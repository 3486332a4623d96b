#pragma once
#include "ui/SearchPicker.h"

// "选择厂商资料": picks a supplier for the purchase entry, the payable entry and the
// restock window, narrowing by name and address as typed; picked() gives its name.
class SupplierPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit SupplierPicker(QWidget *parent = nullptr);
    QLineEdit *nameSearch = nullptr;   // name
    QLineEdit *addressSearch = nullptr;   // address

signals:
    void picked(const QString &name);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
