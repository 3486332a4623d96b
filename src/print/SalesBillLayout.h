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

// The ordinary sales bill on 241 mm continuous paper: the shop's title, customer, number,
// remark and date, one row per line, the total in capitals ("(退)" for a refund), the
// salesperson and the operator, and the shop's two footer lines.
class SalesBillLayout : public QObject {
    Q_OBJECT
public:
    explicit SalesBillLayout(QObject *parent = nullptr);

    // Fills the labels and binds the lines for one print.
    void fill(const SalesPrint::Shop &shop, const SalesPrint::Bill &bill, Dataset *lines);

    Report *report = nullptr;
    ReportItem *QRLdw = nullptr;
    ReportItem *memberItem = nullptr;
    ReportItem *billNumberItem = nullptr;
    ReportItem *noteItem = nullptr;
    ReportItem *dateItem = nullptr;
    ReportItem *QRLdx = nullptr;
    ReportItem *e1 = nullptr;
    ReportItem *e2 = nullptr;
    ReportItem *handlerItem = nullptr;
    ReportItem *operatorItem = nullptr;
    ReportItem *dybz1 = nullptr;
    ReportItem *dybz2 = nullptr;
};

extern QPointer<SalesBillLayout> salesBillLayout;
