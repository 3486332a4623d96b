#pragma once
#include "ui/SearchPicker.h"

// The member a pick hands to its opener.
struct PickedMember {
    QString card, name;
};

// "选择会员资料": picks a member for the sales bill, the points exchange and the
// receivable entry, narrowing the list by card number and name as they are typed.
class MemberPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit MemberPicker(QWidget *parent = nullptr);
    QLineEdit *cardSearch = nullptr;   // card number
    QLineEdit *nameSearch = nullptr;   // name

signals:
    void picked(const PickedMember &member);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
