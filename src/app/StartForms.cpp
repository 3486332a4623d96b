#include "StartForms.h"
#include "WorkflowChartWindow.h"
#include "print/ListLayout.h"
#include "print/SalesPrintouts.h"

void createStartForms()
{
    // Report layouts and the navigation chart register here as they are built; the list
    // windows print and export through the layouts.
    createListLayouts();
    installListOutput();
    SalesPrintouts::create();
    // The navigation chart opens inside the main window and shows with it.
    WorkflowChartWindow::openWindow();
}
