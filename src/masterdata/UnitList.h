#pragma once
#include "LookupList.h"

// Units of measure ("计量单位设置"): select writes the unit into the opener named by the
// selection tag in xzbj: "tjsp" the goods entry's Edit4, "tjzp" the gift entry's Edit3.
class UnitList : public LookupList {
    Q_OBJECT
public:
    explicit UnitList(QWidget *parent = nullptr) : LookupList(parent, kind()) {}
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
