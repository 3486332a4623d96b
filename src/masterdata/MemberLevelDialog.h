#pragma once
#include "LookupList.h"

// "新增会员等级": a level and its discount rate (0.8 pays 80 %; "1" when left empty).
class MemberLevelDialog : public LookupEntry {
    Q_OBJECT
public:
    explicit MemberLevelDialog(QWidget *parent = nullptr);
    QLineEdit *rateEdit = nullptr;

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;
};
