#include "StartForms.h"
#include "print/ListLayout.h"
#include "print/SalesPrintouts.h"

void createStartForms()
{
    // Report layouts and the navigation chart register here as they are built.
    createListLayouts();
    SalesPrintouts::create();
}
