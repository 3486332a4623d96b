#pragma once
#include <QList>
#include <QSizeF>
#include <QString>

class Dataset;
class QPainter;
class QPagedPaintDevice;
class QRectF;
class Report;
class DataModule;

// Goods labels: the goods' name, unit and price, and its code as a barcode (Barcode), laid
// out on A4 sheets in rows and columns, or one label per page for a label printer.
namespace LabelSheet {

// The shop's label settings (danwei: bqkd, bqgd, bqjj, bqls, bqhs, bqzz).
struct Settings {
    double width = 40;     // mm
    double height = 30;    // mm
    double gap = 2;        // mm between labels, across and down
    int columns = 4;       // on an A4 sheet
    int rows = 8;
    bool onePerPage = false;

    // The A4 sheet: the labels need no more than 200 × 287 mm (5 mm kept at each edge).
    // Empty when they fit, otherwise why not.
    QString misfit() const;
    int perPage() const { return onePerPage ? 1 : columns * rows; }
};
Settings load(DataModule &dm);
void save(DataModule &dm, const Settings &s);

struct Label {
    QString name, unit, price, code;
    bool operator==(const Label &) const = default;
};

// The labels of goods rows (sp: txm, ppgg, dw, xj): one per row.
QList<Label> goodsLabels(const Dataset &goods, const QList<int> &rows);
// The labels of purchase lines (cgfx): each line as many times as its quantity (a part
// counts as a whole label; returns and zero lines none), priced at the goods' sale price
// (the first goods row of the key).
QList<Label> purchaseLabels(DataModule &dm, const Dataset &lines, const QList<int> &rows);
// The number of labels those purchase lines make, without building them.
qint64 purchaseLabelCount(const Dataset &lines, const QList<int> &rows);

// One label in its box (device units; dpmm device units per millimetre).
void drawLabel(QPainter &p, const QRectF &box, qreal dpmm, const Label &label);
// The labels on pages of the settings; answers the number of pages.
int drawPages(QPainter &p, QPagedPaintDevice &device, qreal dpmm, const Settings &s, const QList<Label> &labels);
// The report that prints them: its page (A4, or the label itself) and its pages.
void prepare(Report &report, const Settings &s, const QList<Label> &labels);

} // namespace LabelSheet
