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

    QLineEdit *Edit1 = nullptr;   // 卡号
    QLineEdit *Edit2 = nullptr;   // 姓名
    QLineEdit *Edit3 = nullptr;   // 电话
    QLineEdit *Edit4 = nullptr;   // 地址
    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    TransDate *TransDate1 = nullptr;

    // The statement of the query as the fields stand.
    Query statement();

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;
};
