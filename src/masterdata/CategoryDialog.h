#pragma once
#include "LookupList.h"

// Adds or renames a goods category.
class CategoryDialog : public LookupEntry {
    Q_OBJECT
public:
    explicit CategoryDialog(QWidget *parent = nullptr);
};
