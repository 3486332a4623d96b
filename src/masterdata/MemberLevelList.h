#pragma once
#include "LookupList.h"

// A level a pick hands to its opener, with its discount rate as the grid shows it.
struct PickedLevel {
    QString level, rate;
};

// Member levels ("会员等级设置"): opened by the member entry dialog, which takes the level
// and its discount rate. Levels are added and deleted here, never modified; the level of
// the walk-in customer stays.
class MemberLevelList : public LookupList {
    Q_OBJECT
public:
    explicit MemberLevelList(QWidget *parent = nullptr);
    static const LookupKind &kind();

signals:
    void levelPicked(const PickedLevel &level);

protected:
    LookupEntry *makeDialog() override;
    void choose() override;
};
