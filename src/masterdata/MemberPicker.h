#pragma once
#include "ui/SearchPicker.h"

// "选择会员资料": picks a member for the sales bill ("tjxs"), the points exchange
// ("tjdui") and the receivable entry ("tjysfx"), narrowing the list by card number and
// name as they are typed.
class MemberPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit MemberPicker(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;   // card number
    QLineEdit *Edit2 = nullptr;   // name

    // The receiving edit of each tag (its object name in the opener).
    static QString receivingEdit(const QString &tag);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
