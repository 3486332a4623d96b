#include "StartForms.h"
#include "print/ListLayout.h"

void createStartForms()
{
    // Report layouts and the navigation chart register here as they are built.
    createListLayouts();
}
