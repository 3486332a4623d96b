#pragma once
#include "LookupList.h"

// Goods categories ("商品类别设置"): opened by the goods entry dialog, which takes the
// category picked.
class CategoryList : public LookupList {
    Q_OBJECT
public:
    explicit CategoryList(QWidget *parent = nullptr) : LookupList(parent, kind()) {}
    static const LookupKind &kind();

protected:
    LookupEntry *makeDialog() override;
};
