/*
 * Picks the device the reports print on: the default printer, else the first one installed, else a
 * PDF device. A test path set through setTestOutput overrides all of this and sends every page to
 * that PDF file.
 */
#include "Printers.h"
#include <QPrinter>
#include <QPrinterInfo>

namespace Printers {
namespace {
QString &testPath()
{
    // Empty means real printers are used; the value lasts for the whole program.
    static QString path;
    return path;
}

QPrinterInfo installed()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const auto all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    return info;
}
} // namespace

bool available()
{
    // In test mode a printer always counts as available.
    if (!testPath().isEmpty())
        return true;
    return !installed().isNull();
}

std::unique_ptr<QPrinter> create()
{
    if (!testPath().isEmpty()) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(testPath());
        return p;
    }
    QPrinterInfo info = installed();
    if (info.isNull()) {
        // Nothing to print on: a PDF device keeps the preview working (the windows check
        // available() before printing).
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        return p;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void setTestOutput(const QString &pdfPath) { testPath() = pdfPath; }
QString testOutput() { return testPath(); }
} // namespace Printers
