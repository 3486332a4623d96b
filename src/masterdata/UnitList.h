#pragma once
#include "LookupList.h"

// Units of measure ("计量单位设置"): opened by the goods and gift entry dialogs, which take
// the unit picked.
class UnitList : public LookupList {
    Q_OBJECT
public:
    explicit UnitList(QWidget *parent = nullptr) : LookupList(parent, kind()) {}
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
