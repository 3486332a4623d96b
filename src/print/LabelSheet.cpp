/*
 * Turns goods and purchase rows into labels, keeps the label settings in the first row of the
 * shop-info dataset, and draws labels on A4 sheets or on one page per label. `load` and `save`
 * read and write that row. `goodsLabels` and `purchaseLabels` build the `Label` list. `prepare`
 * sets the report's page and hands it a callback that calls `drawPages`, which calls `drawLabel`
 * for each label. Sizes are kept in millimetres and turn into device units through the factor `k`
 * the report passes in.
 */
#include "LabelSheet.h"
#include "Barcode.h"
#include "Report.h"
#include "data/Dataset.h"
#include "data/Statement.h"
#include "data/DataModule.h"
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace LabelSheet {
namespace {
// The A4 sheet and the blank kept at its edges, in millimetres.
constexpr double SheetWidth = 210, SheetHeight = 297, Edge = 5;

// A missing field or a null value keeps the built-in default, so a shop row that was never saved
// still gives the `Settings` defaults.
double number(const Dataset &d, const QString &field, double fallback)
{
    if (!d.hasField(field) || d.value(field).isNull())
        return fallback;
    return Dataset::toDecimal(d.value(field)).toDouble();
}

// The text on one line of the box: as large as the box is tall, smaller when it is too
// wide, cut off with "…" when it is still too wide.
void fitText(QPainter &p, QFont font, const QRectF &box, Qt::Alignment align, const QString &text)
{
    // Nothing is drawn for empty text, or for a box less than one device unit tall.
    if (text.isEmpty() || box.height() < 1)
        return;
    // For example, a box 40 units tall starts the font at 32 pixels.
    int pixels = std::max(1, int(box.height() * 0.8));
    font.setPixelSize(pixels);
    QFontMetricsF fm(font, p.device());
    const qreal w = fm.horizontalAdvance(text);
    if (w > box.width()) {
        // The font shrinks in proportion to the width, but never below half the box height. A
        // 200-unit text in a 100-unit, 40-unit-tall box would drop to 16 pixels, but it is held at
        // 20, and the elision below cuts off what still overflows.
        pixels = std::max({1, int(pixels * box.width() / w), int(box.height() * 0.5)});
        font.setPixelSize(pixels);
        fm = QFontMetricsF(font, p.device());
    }
    p.setFont(font);
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, fm.elidedText(text, Qt::ElideRight, box.width()));
}

qint64 labelsOfQuantity(const Decimal &sl)
{
    // Zero and negative quantities, such as returns, make no labels.
    if (!(sl > Decimal()))
        return 0;
    // A part counts as a whole label, so 2.3 gives 3. The 1e-9 keeps 2.0000000001, a rounding
    // leftover, at 2.
    return qint64(std::ceil(sl.toDouble() - 1e-9));
}
} // namespace

// The size is checked first. One-per-page labels need no sheet check. With the defaults, 4 × 40 +
// 3 × 2 = 166 mm across and 8 × 30 + 7 × 2 = 254 mm down fit within 200 × 287.
QString Settings::misfit() const
{
    if (width < 10 || height < 10)
        return u"标签宽度和高度不能小于10毫米！"_s;
    if (onePerPage)
        return QString();
    if (columns < 1 || rows < 1)
        return u"每张A4纸至少排1行1列！"_s;
    const double across = columns * width + (columns - 1) * gap;
    const double down = rows * height + (rows - 1) * gap;
    if (across > SheetWidth - 2 * Edge)
        return u"A4纸排不下%1列标签（需要%2毫米，最多%3毫米）！"_s.arg(columns).arg(across).arg(SheetWidth - 2 * Edge);
    if (down > SheetHeight - 2 * Edge)
        return u"A4纸排不下%1行标签（需要%2毫米，最多%3毫米）！"_s.arg(rows).arg(down).arg(SheetHeight - 2 * Edge);
    return QString();
}

// An open dataset is refreshed so that settings saved since then are read again.
Settings load(DataModule &dm)
{
    Dataset *d = dm.shopInfo;
    if (d->isOpen())
        d->refresh();
    else
        d->open();
    d->first();
    Settings s;
    s.width = number(*d, u"bqkd"_s, s.width);
    s.height = number(*d, u"bqgd"_s, s.height);
    s.gap = number(*d, u"bqjj"_s, s.gap);
    s.columns = int(number(*d, u"bqls"_s, s.columns));
    s.rows = int(number(*d, u"bqhs"_s, s.rows));
    // Only a stored 1 turns on one label per page. A missing or null field reads as 0.
    s.onePerPage = number(*d, u"bqzz"_s, 0) == 1;
    return s;
}

// The first row is edited in place and posted. Lengths are stored as decimals, counts and the flag
// as integers.
void save(DataModule &dm, const Settings &s)
{
    Dataset *d = dm.shopInfo;
    if (!d->isOpen())
        d->open();
    d->first();
    d->edit();
    d->setField(u"bqkd"_s, QVariant::fromValue(Decimal::fromDouble(s.width)));
    d->setField(u"bqgd"_s, QVariant::fromValue(Decimal::fromDouble(s.height)));
    d->setField(u"bqjj"_s, QVariant::fromValue(Decimal::fromDouble(s.gap)));
    d->setField(u"bqls"_s, qint64(s.columns));
    d->setField(u"bqhs"_s, qint64(s.rows));
    d->setField(u"bqzz"_s, qint64(s.onePerPage ? 1 : 0));
    d->post();
}

// Field indexes are looked up once, before the loop over the chosen rows.
QList<Label> goodsLabels(const Dataset &goods, const QList<int> &rows)
{
    const int txm = goods.fieldIndex(u"txm"_s), ppgg = goods.fieldIndex(u"ppgg"_s), dw = goods.fieldIndex(u"dw"_s),
              xj = goods.fieldIndex(u"xj"_s);
    QList<Label> out;
    for (int r : rows)
        out << Label{Dataset::toText(goods.valueAt(r, ppgg)), Dataset::toText(goods.valueAt(r, dw)),
                     Dataset::toDecimal(goods.valueAt(r, xj)).format2(), Dataset::toText(goods.valueAt(r, txm))};
    return out;
}

// This uses the same rounding as `purchaseLabels`, so the count shown beforehand matches the
// labels built.
qint64 purchaseLabelCount(const Dataset &lines, const QList<int> &rows)
{
    const int sl = lines.fieldIndex(u"sl"_s);
    qint64 n = 0;
    for (int r : rows)
        n += labelsOfQuantity(Dataset::toDecimal(lines.valueAt(r, sl)));
    return n;
}

QList<Label> purchaseLabels(DataModule &dm, const Dataset &lines, const QList<int> &rows)
{
    const int txm = lines.fieldIndex(u"txm"_s), ppgg = lines.fieldIndex(u"ppgg"_s), dw = lines.fieldIndex(u"dw"_s),
              sl = lines.fieldIndex(u"sl"_s);
    // One prepared statement serves every line. Ordering by id makes the first matching goods row
    // give the price.
    Statement price(dm.connection, u"SELECT xj FROM sp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id"_s);
    QHash<QString, QString> prices;
    QList<Label> out;
    for (int r : rows) {
        const qint64 n = labelsOfQuantity(Dataset::toDecimal(lines.valueAt(r, sl)));
        if (n == 0)
            continue;
        Label l{Dataset::toText(lines.valueAt(r, ppgg)), Dataset::toText(lines.valueAt(r, dw)), QString(),
                Dataset::toText(lines.valueAt(r, txm))};
        // `QChar(1)` separates the parts, so "ab"+"c" and "a"+"bc" make different keys. Each
        // distinct goods row is queried only once.
        const QString key = l.code + QChar(1) + l.name + QChar(1) + l.unit;
        auto it = prices.find(key);
        if (it == prices.end()) {
            price.bind(1, l.code).bind(2, l.name).bind(3, l.unit);
            QString found;
            // With no matching goods row the cached price stays empty, and `drawLabel` then prints
            // no price.
            if (price.next())
                found = price.dec(0).format2();
            // The statement is reset before it is bound for the next key.
            price.reset();
            it = prices.insert(key, found);
        }
        l.price = *it;
        for (qint64 i = 0; i < n; ++i)
            out << l;
    }
    return out;
}

void drawLabel(QPainter &p, const QRectF &box, qreal k, const Label &label)
{
    const qreal mm = box.height() / k;
    const qreal pad = std::min(1.5, mm * 0.06) * k;
    const QRectF in = box.adjusted(pad, pad, -pad, -pad);
    const qreal line = std::clamp(mm * 0.17, 2.5, 8.0) * k;
    p.save();
    p.setPen(Qt::black);
    fitText(p, Report::heiti(10, true), QRectF(in.left(), in.top(), in.width(), line), Qt::AlignHCenter, label.name);
    const QRectF info(in.left(), in.top() + line, in.width(), line * 0.9);
    const QString price = label.price.isEmpty() ? QString() : u"￥"_s + label.price;
    QFont plain = Report::songti(10);
    if (!label.unit.isEmpty())
        fitText(p, plain, info.adjusted(0, 0, -info.width() * 0.5, 0), Qt::AlignLeft, u"单位："_s + label.unit);
    // The unit takes the left half and the price the right 60%, so their boxes overlap by a tenth
    // of the width.
    fitText(p, Report::heiti(10, true), info.adjusted(info.width() * 0.4, 0, 0, 0), Qt::AlignRight, price);
    const QRectF code(in.left(), info.bottom() + 0.5 * k, in.width(), in.bottom() - info.bottom() - 0.5 * k);
    // When `Barcode::draw` answers false, the code is printed as centred text instead.
    if (!Barcode::draw(p, code, label.code))
        fitText(p, plain, QRectF(code.left(), code.center().y() - line / 2, code.width(), line), Qt::AlignHCenter,
                label.code);
    p.restore();
}

int drawPages(QPainter &p, QPagedPaintDevice &device, qreal k, const Settings &s, const QList<Label> &labels)
{
    if (labels.isEmpty())
        return 0;
    // Each label after the first starts a new page, and is drawn at the page origin at its own
    // size.
    if (s.onePerPage) {
        for (int i = 0; i < labels.size(); ++i) {
            if (i > 0)
                device.newPage();
            drawLabel(p, QRectF(0, 0, s.width * k, s.height * k), k, labels[i]);
        }
        return int(labels.size());
    }
    // The block of labels in the middle of the sheet; a hairline round each label to cut by.
    const double left = (SheetWidth - (s.columns * s.width + (s.columns - 1) * s.gap)) / 2;
    const double top = (SheetHeight - (s.rows * s.height + (s.rows - 1) * s.gap)) / 2;
    const int perPage = s.perPage();
    QPen guide(QColor(190, 190, 190));
    guide.setWidthF(0.1 * k);
    for (int i = 0; i < labels.size(); ++i) {
        // With 4 × 8 = 32 per page, label 32 (zero-based) has slot 0 and opens page 2, and slot 5
        // lands in row 1, column 1.
        const int slot = i % perPage;
        if (slot == 0 && i > 0)
            device.newPage();
        const int row = slot / s.columns, column = slot % s.columns;
        const QRectF box((left + column * (s.width + s.gap)) * k, (top + row * (s.height + s.gap)) * k, s.width * k,
                         s.height * k);
        p.save();
        p.setPen(guide);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        p.restore();
        drawLabel(p, box, k, labels[i]);
    }
    // This is the page count rounded up: 70 labels at 32 per page give 3.
    return int((labels.size() + perPage - 1) / perPage);
}

void prepare(Report &report, const Settings &s, const QList<Label> &labels)
{
    report.setTitle(u"商品标签"_s);
    if (s.onePerPage) {
        // A page the size of the label, its longer side across when the label is wider.
        const bool wide = s.width > s.height;
        // A wide label gets its size given portrait-wise and is then turned to landscape. A 50 ×
        // 30 label becomes a 30 × 50 page in landscape.
        const QPageSize size(wide ? QSizeF(s.height, s.width) : QSizeF(s.width, s.height), QPageSize::Millimeter,
                             u"标签"_s, QPageSize::ExactMatch);
        report.setPage(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    } else {
        report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    }
    // `s` and `labels` are captured by value, so the drawing callback keeps its own copies after
    // `prepare` returns.
    report.setPages([s, labels](QPainter &p, QPagedPaintDevice &device, qreal k) {
        return drawPages(p, device, k, s, labels);
    });
}

} // namespace LabelSheet
