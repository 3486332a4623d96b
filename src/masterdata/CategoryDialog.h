#pragma once
#include "LookupList.h"

// Adds or renames a goods category.
class TFtjlb1 : public LookupEntry {
    Q_OBJECT
public:
    explicit TFtjlb1(QWidget *parent = nullptr);
};
