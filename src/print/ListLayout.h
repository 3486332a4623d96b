#pragma once
#include "ui/ListOutput.h"
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Dataset;
class Report;
class ReportItem;

// The family of list report layouts: A4 portrait with 10 mm margins; the title `QRLdw`
// on top of every page, the column titles `QRL1`… in a frame repeated on every page, one
// row of data texts `QRD1`… per dataset row, the totals `e1`… under their columns after
// the last row (members with totals), and "第 n 页" at the bottom right. The layouts
// compute nothing: titles, bindings and totals all come from the calling window.
// Each member is created once at start (createListLayouts) and reused for every print.
class ListLayout : public QObject {
    Q_OBJECT
public:
    struct Column {
        QString label;        // column title element, "QRL1"
        QString data;         // data text element, "QRD1"
        QString title;
        QString field;
        qreal width;          // millimetres
        Qt::Alignment align;  // dates and codes centred, texts left, numbers right
    };
    struct Design {
        QString title;              // the list's title after the shop's print name
        QList<Column> columns;      // left to right, 190 mm in all
        QList<int> totals;          // the column (index) under which e1, e2, e3 print
        QString summaryText;        // "总计" or "总　　计"
        QString grouping;           // data text of the grouping column, empty when none
        bool ownPreview = true;     // false: the engine's plain preview instead of PrintPreviewWindow
    };

    // Column n: title QRLn over data text QRDn.
    static Column column(int n, const QString &title, const QString &field, qreal width, Qt::Alignment align);
    static constexpr Qt::Alignment Text = Qt::AlignLeft;
    static constexpr Qt::Alignment Code = Qt::AlignHCenter;
    static constexpr Qt::Alignment Number = Qt::AlignRight;

    explicit ListLayout(const QString &name, const Design &design, QObject *parent = nullptr);
    ~ListLayout() override;

    Report *report = nullptr;
    ReportItem *QRLdw = nullptr;
    ReportItem *e1 = nullptr;
    ReportItem *e2 = nullptr;
    ReportItem *e3 = nullptr;
    // QRLn and QRDn by name; nullptr when the layout has no such element.
    ReportItem *element(const QString &name) const;

    const Design &design() const { return m_design; }
    // Back to the layout as designed: titles, fields, colours, empty totals, no dataset.
    void restoreDesign();

private:
    Design m_design;
};

// Fills the layout for the print: the layout as designed, then the title (the shop's print
// name `danwei.mcdy` + the list's title), the dataset, the caller's titles, bindings and
// totals, and the report title "打印预览". Adapting a shared layout for one window never
// leaks into the next window's print.
void fillList(ListLayout *layout, const ListPrint &job);

// The list windows' print button: refuses a closed dataset (job.notOpenText) and an empty
// one (job.emptyText) with a warning, then fills the layout and opens its preview. False
// when refused.
//   printList(supplierListLayout, {.dataset = DM1->suppliers});
//   printList(stockLinesLayout, {.dataset = DM1->stockIns, .title = u"其他入库明细表"_s,
//                        .totals = {StatusBar1->…panel 2…, …panel 4…}});
bool printList(ListLayout *layout, const ListPrint &job);

// The list layouts, named by their objectName, each made once by createListLayouts():
// suppliers, members (and the birthday reminders), gifts (and the stock without prices),
// goods prices, stock with prices, points exchanges, purchase / other stock-in / other
// stock-out / sales details, payables (and receivables), repayments of both sides, other
// income and expenses, sales bills, purchase statistics, sales statistics, commission.
extern QPointer<ListLayout> supplierListLayout, memberListLayout, giftListLayout, goodsListLayout, stockViewLayout, pointsExchangeLayout, stockLinesLayout, debtsLayout, repaymentsLayout,
    incomeExpenseLayout, salesBillListLayout, purchaseStatisticsLayout, salesStatisticsLayout, commissionLayout;

// Creates the fourteen list layouts (once; later calls keep the existing ones).
void createListLayouts();
// Puts the list layouts and the grid export behind the list windows' print and export
// buttons (ui/ListOutput.h); the program does so at start, a test program when it starts.
void installListOutput();
// Every list layout created, in the order above.
QList<ListLayout *> listLayouts();
