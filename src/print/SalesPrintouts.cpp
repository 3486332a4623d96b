/*
 * Chooses and produces the sales printouts. create makes the three layouts, parented to the
 * application, and each function fills the chosen layout for one bill before printing or
 * previewing it. A null lines dataset falls back to the data module's bill lines. Print failures
 * reach the caller as exceptions, while a drawer failure only becomes a warning.
 */
#include "SalesPrintouts.h"
#include "Report.h"
#include "SalesBillLayout.h"
#include "ReceiptNoMarginsLayout.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include <QCoreApplication>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace SalesPrintouts {
namespace {
void printOn(Report *r)
{
    // Turns a false result from print into an exception, so the checkout caller sees the failure.
    if (!r->print())
        throw std::runtime_error(u"打印失败：找不到打印机，或打印机拒绝了打印任务！"_s.toStdString());
}
} // namespace

void create()
{
    // Each global is a QPointer, so a deleted layout is made again on the next call.
    if (!salesBillLayout)
        salesBillLayout = new SalesBillLayout(qApp);
    if (!receiptWithMarginsLayout)
        receiptWithMarginsLayout = new ReceiptWithMarginsLayout(qApp);
    if (!receiptNoMarginsLayout)
        receiptNoMarginsLayout = new ReceiptNoMarginsLayout(qApp);
}

void printAtCheckout(const SalesPrint::Bill &bill, Dataset *lines)
{
    if (!lines)
        lines = DM1->billLines;
    const SalesPrint::Shop shop = SalesPrint::shop(*DM1);
    switch (SalesPrint::printoutFor(shop.dy)) {
    case SalesPrint::Printout::Bill241:
        create();
        salesBillLayout->fill(shop, bill, lines);
        printOn(salesBillLayout->report);
        break;
    case SalesPrint::Printout::Receipt1:
        create();
        receiptWithMarginsLayout->fill(shop, bill, lines);
        printOn(receiptWithMarginsLayout->report);
        break;
    case SalesPrint::Printout::Receipt2:
        create();
        receiptNoMarginsLayout->fill(shop, bill, lines);
        printOn(receiptNoMarginsLayout->report);
        break;
    // The plain-text receipt uses no Report: the lines are turned into receipt bytes and written
    // straight to the receipt device.
    case SalesPrint::Printout::PlainText:
        SalesPrint::writeReceipt(
            SalesPrint::receiptBytes(shop, SalesPrint::receiptLines(shop, bill, SalesPrint::linesOf(*lines))));
        break;
    case SalesPrint::Printout::None:
        break;
    }
}

void openDrawer(const Decimal &paid)
{
    if (!SalesPrint::opensDrawer(SalesPrint::shop(*DM1), paid))
        return;
    // Any exception from writing the drawer kick ends here as a warning and is not passed back to
    // the caller.
    try {
        SalesPrint::writeReceipt(SalesPrint::drawerKick());
    } catch (const std::exception &e) {
        Msg::warning(u"钱箱没有打开：%1"_s.arg(QString::fromUtf8(e.what())));
    }
}

void previewBill(const SalesPrint::Bill &bill, Dataset *lines)
{
    create();
    // The layout is shared with checkout printing, so this fill replaces whatever the last print
    // put in its labels.
    salesBillLayout->fill(SalesPrint::shop(*DM1), bill, lines ? lines : DM1->billLines);
    salesBillLayout->report->setTitle(u"打印预览"_s);
    salesBillLayout->report->preview();
}
} // namespace SalesPrintouts
