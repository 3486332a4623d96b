/*
 * Lays out the sales bill on 241 mm paper once and refills it for each print. The constructor
 * builds the title, column header, detail and summary bands on one Report and keeps pointers to
 * the labels that change. fill sets their texts from the shop and the bill and binds the bill
 * lines, so it must run before each render. The shared column bounds keep the header, detail rows
 * and summary cells under the same vertical rules.
 */
#include "SalesBillLayout.h"
#include "Report.h"
#include "PrintPreviewWindow.h"
#include "sales/logic/SalesPrint.h"
#include "util/Capitals.h"

using namespace Qt::StringLiterals;

// A QPointer, so it turns null if the layout is deleted; SalesPrintouts::create checks it before
// making a new one.
QPointer<SalesBillLayout> salesBillLayout;

namespace {
// Column bounds of the table, in millimetres from the left margin.
constexpr qreal Name = 0, Unit = 74.1, Qty = 88.9, Price = 109.0, Amount = 133.3, End = 159.0;
// Numeric and name boxes end Pad mm before the next rule, so right-aligned figures do not touch
// the line. For example, the quantity box runs from 88.9 to 109.0 - 0.8 = 108.2.
constexpr qreal Pad = 0.8;

// Draws a vertical rule at each of the six column bounds, from y1 to y2 inside the band.
void columnRules(ReportBand &b, qreal y1, qreal y2)
{
    for (qreal x : {Name, Unit, Qty, Price, Amount, End})
        b.vline(x, y1, y2);
}
} // namespace

SalesBillLayout::SalesBillLayout(QObject *parent) : QObject(parent)
{
    setObjectName(u"TFdyxsd1"_s);
    report = new Report(this);
    report->setObjectName(u"Report1"_s);
    // The margins are left, top, right, bottom, so the printable width is 241 - 40 - 0 = 201 mm,
    // which holds the 159 mm table.
    report->setPage(QPageSize(QSizeF(241, 93), QPageSize::Millimeter, u"241mm"_s), QPageLayout::Portrait,
                       {40, 10, 0, 10});
    report->setFont(Report::songti(10));
    report->setPreviewHook([](Report &r) { PrintPreviewWindow::showReport(r); });

    ReportBand &title = report->band(ReportBand::Title).setHeight(15.9);
    // Only the heading label is created while the bold font is set; the band is switched back to
    // the body font right after, for the labels that follow.
    title.setFont(Report::heiti(14, true));
    QRLdw = &title.label(u"QRLdw"_s, {Name, 0, End - Name, 6.5}, {}, Qt::AlignHCenter);
    title.setFont(Report::songti(10));
    title.label(u"RpLabel1"_s, {0.5, 7.1, 10, 4.3}, u"顾客:"_s);
    memberItem = &title.label(u"QRLkh2"_s, {10.6, 7.1, 112, 4.3}, {});
    title.label(u"RpLabel2"_s, {124.4, 7.1, 10, 4.3}, u"单号:"_s);
    billNumberItem = &title.label(u"QRLdh2"_s, {134.4, 7.1, 40, 4.3}, {});
    title.label(u"RpLabel3"_s, {0.5, 11.6, 10, 4.3}, u"备注:"_s);
    noteItem = &title.label(u"QRLbz2"_s, {10.6, 11.6, 112, 4.3}, {});
    title.label(u"RpLabel4"_s, {124.4, 11.6, 10, 4.3}, u"日期:"_s);
    dateItem = &title.label(u"QRLrq2"_s, {134.4, 11.6, 40, 4.3}, {});

    ReportBand &head = report->band(ReportBand::ColumnHeader).setHeight(7.9);
    // The frame draws only the top and bottom edges; the vertical sides come from columnRules.
    head.frame({Name, 0, End - Name, 7.9}, ReportItem::Top | ReportItem::Bottom);
    columnRules(head, 0, 7.9);
    head.label(u"RpLabel5"_s, {Name, 0, Unit - Name, 7.9}, u"商品名称"_s, Qt::AlignCenter);
    head.label(u"RpLabel6"_s, {Unit, 0, Qty - Unit, 7.9}, u"单位"_s, Qt::AlignCenter);
    head.label(u"RpLabel7"_s, {Qty, 0, Price - Qty, 7.9}, u"数  量"_s, Qt::AlignCenter);
    head.label(u"RpLabel8"_s, {Price, 0, Amount - Price, 7.9}, u"单  价"_s, Qt::AlignCenter);
    head.label(u"RpLabel9"_s, {Amount, 0, End - Amount, 7.9}, u"金  额"_s, Qt::AlignCenter);

    ReportBand &detail = report->band(ReportBand::Detail).setHeight(6.1);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    detail.data(u"QRD3"_s, {2.6, 0, Unit - 2.6 - Pad, 6.1}, u"ppgg"_s, Qt::AlignLeft | Qt::AlignVCenter);
    detail.data(u"QRD4"_s, {Unit, 0, Qty - Unit, 6.1}, u"dw"_s, Qt::AlignCenter);
    detail.data(u"QRD5"_s, {Qty, 0, Price - Qty - Pad, 6.1}, u"sl"_s, right);
    detail.data(u"QRD6"_s, {Price, 0, Amount - Price - Pad, 6.1}, u"jg"_s, right);
    detail.data(u"QRD7"_s, {Amount, 0, End - Amount - Pad, 6.1}, u"je"_s, right);
    columnRules(detail, 0, 6.1);
    // Each detail row draws its own bottom line, so consecutive rows build the table grid.
    detail.hline(6.1, Name, End);

    ReportBand &sum = report->band(ReportBand::Summary).setHeight(23.8);
    sum.label(u"RpLabel10"_s, {2.6, 0, 9, 6.1}, u"合计:"_s, Qt::AlignLeft | Qt::AlignVCenter);
    QRLdx = &sum.label(u"QRLdx"_s, {11.6, 0, Qty - 11.6 - Pad, 6.1}, {}, Qt::AlignLeft | Qt::AlignVCenter);
    e1 = &sum.label(u"e1"_s, {Qty, 0, Price - Qty - Pad, 6.1}, {}, right);
    e2 = &sum.label(u"e2"_s, {Amount, 0, End - Amount - Pad, 6.1}, {}, right);
    sum.hline(6.1, Name, End);
    sum.label(u"RpLabel11"_s, {92.6, 6.1, 9, 6.1}, u"业务:"_s, Qt::AlignLeft | Qt::AlignVCenter);
    handlerItem = &sum.label(u"QRLjsr2"_s, {101.6, 6.1, 22, 6.1}, {}, Qt::AlignLeft | Qt::AlignVCenter);
    sum.label(u"RpLabel12"_s, {124.4, 6.1, 9, 6.1}, u"制单:"_s, Qt::AlignLeft | Qt::AlignVCenter);
    operatorItem = &sum.label(u"QRLyhm2"_s, {134.4, 6.1, End - 134.4, 6.1}, {}, Qt::AlignLeft | Qt::AlignVCenter);
    sum.hline(12.2, Name, End);
    // The first summary row is split at every column bound. The second row is split only at Qty,
    // leaving one cell on the left and the salesperson and operator cell on the right.
    sum.vline(Name, 0, 12.2);
    sum.vline(End, 0, 12.2);
    sum.vline(Qty, 0, 12.2);
    sum.vline(Price, 0, 6.1);
    sum.vline(Amount, 0, 6.1);
    // The two footer lines use the smaller font because they are created after this switch.
    sum.setFont(Report::songti(9));
    dybz1 = &sum.label(u"dybz1"_s, {0, 14.3, End, 4}, {});
    dybz2 = &sum.label(u"dybz2"_s, {0, 18.5, End, 4}, {});
}

void SalesBillLayout::fill(const SalesPrint::Shop &shop, const SalesPrint::Bill &b, Dataset *lines)
{
    QRLdw->setText(shop.mcdy + u"销售单"_s);
    dybz1->setText(shop.dybz1);
    dybz2->setText(shop.dybz2);
    // Only the pointer is stored; the rows are read when the report is rendered.
    report->setDataset(lines);
    dateItem->setText(b.rq.toString(u"yyyy-MM-dd"_s));
    billNumberItem->setText(b.dh);
    memberItem->setText(SalesPrint::customerText(b));
    handlerItem->setText(b.jsr);
    noteItem->setText(b.bz);
    e1->setText(b.e1);
    e2->setText(u"￥"_s + b.e2);
    bool ok = false;
    const Decimal total = Decimal::parse(b.e2, &ok);
    // A negative total prints the capitals of its absolute value followed by "(退)". For example,
    // -12.50 prints the capitals of 12.50 and then the marker.
    if (!total.isNegative())
        QRLdx->setText(u"(大写)"_s + Capitals::amount(total));
    else
        QRLdx->setText(u"(大写)"_s + Capitals::amount(total.abs()) + u"(退)"_s);
    operatorItem->setText(b.operatorName);
}
