#pragma once
#include <QObject>
#include <QPointer>

class Dataset;
class Report;
class ReportItem;
namespace SalesPrint {
struct Bill;
struct Shop;
}

// The receipt on a 57 mm roll: the shop, number and time, one pair of rows per line, what
// was due, paid and given back, the member and points, and the shop's two footer lines.
// The two receipt printers differ only in the margins and the summary's height.
class ReceiptLayout : public QObject {
    Q_OBJECT
public:
    ReceiptLayout(const QString &name, qreal leftMm, qreal rightMm, qreal summaryMm, QObject *parent = nullptr);

    void fill(const SalesPrint::Shop &shop, const SalesPrint::Bill &bill, Dataset *lines);

    Report *report = nullptr;
    ReportItem *QRLdw = nullptr;
    ReportItem *billNumberItem = nullptr;
    ReportItem *dateItem = nullptr;
    ReportItem *dueItem = nullptr;
    ReportItem *paidItem = nullptr;
    ReportItem *changeItem = nullptr;
    ReportItem *memberItem = nullptr;
    ReportItem *pointsItem = nullptr;
    ReportItem *dybz3 = nullptr;
    ReportItem *dybz4 = nullptr;
};

// USB receipt 1: margins left 5 mm, right 4 mm.
class ReceiptWithMarginsLayout : public ReceiptLayout {
    Q_OBJECT
public:
    explicit ReceiptWithMarginsLayout(QObject *parent = nullptr);
};

extern QPointer<ReceiptWithMarginsLayout> receiptWithMarginsLayout;
