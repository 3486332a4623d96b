#pragma once
#include "ui/SearchPicker.h"

// "选择赠品资料": picks a gift for the points exchange ("tjdui"), narrowing the list by
// code and name as they are typed. Closing it puts the exchange back in scan mode.
class GiftPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit GiftPicker(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;   // code
    QLineEdit *Edit2 = nullptr;   // name

protected:
    Query statement() const override;
    void select() override;
    void add() override;
    void closing() override;
};
