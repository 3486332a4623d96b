#pragma once
#include "LookupList.h"

// Adds or renames a unit of measure.
class UnitDialog : public LookupEntry {
    Q_OBJECT
public:
    explicit UnitDialog(QWidget *parent = nullptr);
};
