/*
 * Builds the 57 mm receipt once, in the constructor, as a Report with three bands: the title, one
 * two-row detail per sale line, and the summary with the amounts, member, points and two footer
 * lines. It keeps pointers to the elements that change per bill. fill() writes one bill into those
 * elements and binds the lines dataset, after which the caller prints or previews the report. The
 * two subclasses pass only their object name, side margins and summary height.
 */
#include "ReceiptLayout.h"
#include "ReceiptNoMarginsLayout.h"
#include "Report.h"
#include "sales/logic/SalesPrint.h"

using namespace Qt::StringLiterals;

QPointer<ReceiptWithMarginsLayout> receiptWithMarginsLayout;
QPointer<ReceiptNoMarginsLayout> receiptNoMarginsLayout;

namespace {
// A rule of 23 dashes, printed in 11 pt at the top of the lines and at the top of the summary.
const QString Dashes(23, u'-');
}

ReceiptLayout::ReceiptLayout(const QString &name, qreal leftMm, qreal rightMm, qreal summaryMm, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
    report = new Report(this);
    report->setObjectName(u"Report1"_s);
    // The page is 57 mm wide and 70 mm tall, with side margins only.
    report->setPage(QPageSize(QSizeF(57, 70), QPageSize::Millimeter, u"57mm"_s), QPageLayout::Portrait,
                       {leftMm, 0, rightMm, 0});
    // The report font is set before any band is made, because Report::band gives a new band the
    // report's font as it is at that moment.
    report->setFont(Report::songti(9));
    // Usable width: 57 − 5 − 4 = 48 mm for the receipt with margins, 57 mm for the one without.
    const qreal w = 57 - leftMm - rightMm;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QFont dashFont = Report::songti(11);

    ReportBand &title = report->band(ReportBand::Title).setHeight(23.5);
    // QRLdw is made while the band font is 10 pt; the labels after it are made while it is 9 pt.
    title.setFont(Report::songti(10));
    QRLdw = &title.label(u"QRLdw"_s, {0, 0, w, 5}, {}, Qt::AlignHCenter);
    title.setFont(Report::songti(9));
    title.label(u"RpLabel1"_s, {0, 8.5, 10, 3.6}, u"单号："_s);
    billNumberItem = &title.label(u"QRLdh2"_s, {10.1, 8.5, w - 10.1, 3.6}, {});
    title.label(u"RpLabel2"_s, {0, 12.2, 10, 3.6}, u"日期："_s);
    dateItem = &title.label(u"QRLrq2"_s, {10.1, 12.2, w - 10.1, 3.6}, {});
    title.label(u"RpLabel3"_s, {0, 17.7, 10, 3.6}, u"品名"_s);
    title.label(u"RpLabel4"_s, {14.8, 17.7, 10, 3.6}, u"数量"_s);
    title.label(u"RpLabel5"_s, {28.0, 17.7, 10, 3.6}, u"单价"_s);
    title.label(u"RpLabel6"_s, {41.3, 17.7, 10, 3.6}, u"金额"_s);
    title.label(u"RpLabel7"_s, {0, 20.6, w, 2.9}, Dashes).setFont(dashFont);

    ReportBand &detail = report->band(ReportBand::Detail).setHeight(7.4);
    // Each line takes two rows: the ppgg text across the full width, then quantity, price and
    // amount right-aligned in cells 21, 13 and 14 mm wide.
    detail.data(u"RpDBText1"_s, {0, 0, w, 3.4}, u"ppgg"_s);
    detail.data(u"RpDBText2"_s, {0, 3.4, 21, 3.6}, u"sl"_s, right);
    detail.data(u"RpDBText3"_s, {21, 3.4, 13, 3.6}, u"jg"_s, right);
    detail.data(u"RpDBText4"_s, {34, 3.4, 14, 3.6}, u"je"_s, right);

    ReportBand &sum = report->band(ReportBand::Summary).setHeight(summaryMm);
    sum.label(u"RpLabel8"_s, {0, 0, w, 2.9}, Dashes).setFont(dashFont);
    sum.label(u"RpLabel9"_s, {0, 3.2, 24, 3.6}, u"应付：人民币"_s);
    dueItem = &sum.label(u"QRLyf2"_s, {24, 3.2, w - 24, 3.6}, {}, right);
    sum.label(u"RpLabel10"_s, {0, 6.9, 24, 3.6}, u"付款：人民币"_s);
    paidItem = &sum.label(u"QRLsf2"_s, {24, 6.9, w - 24, 3.6}, {}, right);
    sum.label(u"RpLabel11"_s, {0, 10.6, 24, 3.6}, u"找零：人民币"_s);
    changeItem = &sum.label(u"QRLzl2"_s, {24, 10.6, w - 24, 3.6}, {}, right);
    sum.label(u"RpLabel12"_s, {0, 14.3, 10, 3.6}, u"会员："_s);
    memberItem = &sum.label(u"QRLkh2"_s, {10.1, 14.3, w - 10.1, 3.6}, {});
    sum.label(u"RpLabel13"_s, {0, 18.0, 10, 3.6}, u"积分："_s);
    pointsItem = &sum.label(u"QRLjf2"_s, {10.1, 18.0, w - 10.1, 3.6}, {});
    dybz3 = &sum.label(u"dybz3"_s, {0, 23.8, w, 3.6}, {});
    dybz4 = &sum.label(u"dybz4"_s, {0, 27.5, w, 3.6}, {});
}

void ReceiptLayout::fill(const SalesPrint::Shop &shop, const SalesPrint::Bill &b, Dataset *lines)
{
    // Every changing element is written on each call, so nothing from the previous bill stays on
    // the shared layout.
    QRLdw->setText(shop.mcdy);
    dybz3->setText(shop.dybz3);
    dybz4->setText(shop.dybz4);
    billNumberItem->setText(b.dh);
    dateItem->setText(b.printedAt.toString(u"yyyy-MM-dd  hh:mm:ss"_s));
    dueItem->setText(b.yse.format1());
    paidItem->setText(b.zhifu.format1());
    changeItem->setText(b.zhaoling.format1());
    memberItem->setText(SalesPrint::memberText(b));
    pointsItem->setText(SalesPrint::pointsText(b));
    report->setDataset(lines);
}

ReceiptWithMarginsLayout::ReceiptWithMarginsLayout(QObject *parent) : ReceiptLayout(u"TFdyxsd2"_s, 5, 4, 32.8, parent) {}

ReceiptNoMarginsLayout::ReceiptNoMarginsLayout(QObject *parent) : ReceiptLayout(u"TFdyxsd3"_s, 0, 0, 34.9, parent) {}
