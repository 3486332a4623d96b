#pragma once
#include <QString>
#include <memory>

class QPrinter;

// The machine's printers as the reports see them.
namespace Printers {
// True when at least one printer is installed.
bool available();
// The default printer (or the first one installed) at full resolution. With no printer
// installed the object still works for the preview but prints nothing.
std::unique_ptr<QPrinter> create();
// Tests: pretend a printer is installed whose pages land in this PDF file; an empty path
// returns to the real printers.
void setTestOutput(const QString &pdfPath);
QString testOutput();
} // namespace Printers
