#pragma once
#include "app/Umain1.h"
#include "data/Schema.h"

// Whether the operator logged in is the administrator, the one who sees costs and margins
// and may delete settled sales bills.
inline bool operatorIsAdministrator()
{
    return Fmain1 && Fmain1->operatorName() == QString::fromUtf16(Schema::AdminName);
}
