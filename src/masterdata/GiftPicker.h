#pragma once
#include "ui/SearchPicker.h"

// The gift a pick hands to its opener, as the grid shows it.
struct PickedGift {
    QString code, name, unit;
    QString points;   // the points one unit costs (jfjs)
};

// "选择赠品资料": picks a gift for the points exchange, narrowing the list by code and name
// as they are typed.
class GiftPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit GiftPicker(QWidget *parent = nullptr);
    QLineEdit *codeSearch = nullptr;   // code
    QLineEdit *nameSearch = nullptr;   // name

signals:
    void picked(const PickedGift &gift);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
