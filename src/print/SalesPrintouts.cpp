#include "SalesPrintouts.h"
#include "Report.h"
#include "Udyxsd1.h"
#include "Udyxsd3.h"
#include "data/TDM1.h"
#include "ui/Msg.h"
#include <QCoreApplication>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace SalesPrintouts {
namespace {
void printOn(Report *r)
{
    if (!r->print())
        throw std::runtime_error(u"打印失败：找不到打印机，或打印机拒绝了打印任务！"_s.toStdString());
}
} // namespace

void create()
{
    if (!Fdyxsd1)
        Fdyxsd1 = new TFdyxsd1(qApp);
    if (!Fdyxsd2)
        Fdyxsd2 = new TFdyxsd2(qApp);
    if (!Fdyxsd3)
        Fdyxsd3 = new TFdyxsd3(qApp);
}

void printAtCheckout(const SalesPrint::Bill &bill, Dataset *lines)
{
    if (!lines)
        lines = DM1->AQxsc1;
    const SalesPrint::Shop shop = SalesPrint::shop(*DM1);
    switch (SalesPrint::printoutFor(shop.dy)) {
    case SalesPrint::Printout::Bill241:
        create();
        Fdyxsd1->fill(shop, bill, lines);
        printOn(Fdyxsd1->Report1);
        break;
    case SalesPrint::Printout::Receipt1:
        create();
        Fdyxsd2->fill(shop, bill, lines);
        printOn(Fdyxsd2->Report1);
        break;
    case SalesPrint::Printout::Receipt2:
        create();
        Fdyxsd3->fill(shop, bill, lines);
        printOn(Fdyxsd3->Report1);
        break;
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
    try {
        SalesPrint::writeReceipt(SalesPrint::drawerKick());
    } catch (const std::exception &e) {
        Msg::warning(u"钱箱没有打开：%1"_s.arg(QString::fromUtf8(e.what())));
    }
}

void previewBill(const SalesPrint::Bill &bill, Dataset *lines)
{
    create();
    Fdyxsd1->fill(SalesPrint::shop(*DM1), bill, lines ? lines : DM1->AQxsc1);
    Fdyxsd1->Report1->setTitle(u"打印预览"_s);
    Fdyxsd1->Report1->preview();
}
} // namespace SalesPrintouts
