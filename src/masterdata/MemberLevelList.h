#pragma once
#include "LookupList.h"

// Member levels ("会员等级设置"): opened by the member entry dialog, whose level and discount
// edits its select fills. Levels are added and deleted here, never modified; the level of
// the walk-in customer stays.
class MemberLevelList : public LookupList {
    Q_OBJECT
public:
    explicit MemberLevelList(QWidget *parent = nullptr);
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
