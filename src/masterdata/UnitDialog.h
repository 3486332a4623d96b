#pragma once
#include "LookupList.h"

// Adds or renames a unit of measure.
class TFtjdw1 : public LookupEntry {
    Q_OBJECT
public:
    explicit TFtjdw1(QWidget *parent = nullptr);
};
