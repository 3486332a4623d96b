#pragma once
#include "ui/QueryDialog.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class TransDate;

// "按条件查询" of the member list: card, name, phone, address, the lunar birthday range
// and the range of the card's opening date.
class MemberQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit MemberQueryDialog(QWidget *parent = nullptr);

    QLineEdit *cardEdit = nullptr;   // 卡号
    QLineEdit *nameEdit = nullptr;   // 姓名
    QLineEdit *phoneEdit = nullptr;   // 电话
    QLineEdit *addressEdit = nullptr;   // 地址
    QCheckBox *birthdayCheck = nullptr;
    QDateEdit *birthdayFrom = nullptr;
    QDateEdit *birthdayTo = nullptr;
    QCheckBox *openedCheck = nullptr;
    QDateEdit *openedFrom = nullptr;
    QDateEdit *openedTo = nullptr;
    TransDate *TransDate1 = nullptr;

    // The statement of the query as the fields stand.
    Query statement();

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;
};
