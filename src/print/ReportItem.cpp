/*
 * Builds report elements and works out what they print. Each band helper creates its element
 * through add, which gives it the band's current font and a default alignment, and then sets the
 * element's text, field or compute function. textFor turns an element into its printed text, and
 * only data elements read the dataset.
 */
#include "ReportItem.h"
#include "ReportBand.h"
#include "data/Dataset.h"

ReportItem::ReportItem(Kind kind, const QString &name, const QRectF &mm)
    : m_kind(kind), m_name(name), m_rect(mm)
{
}

ReportItem &ReportItem::setAlignment(Qt::Alignment a)
{
    // An alignment with no vertical flag is centred vertically. For example, AlignRight becomes
    // AlignRight|AlignVCenter, while AlignCenter already holds AlignVCenter and stays as it is.
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    m_align = a;
    return *this;
}

QString ReportItem::textFor(const ReportContext &ctx) const
{
    switch (m_kind) {
    case Label:
        return m_text;
    case Expression:
        return m_compute ? m_compute(ctx) : m_text;
    case DataText: {
        Dataset *ds = ctx.dataset;
        if (!ds || !ds->isOpen())
            return {};
        // A cached column (0 or more) is used directly. With -1 the field is looked up by name on
        // every call, and -2 gives -1, so the element prints empty.
        int col = m_col >= 0 ? m_col : (m_col == -1 ? ds->fieldIndex(m_field) : -1);
        // Outside the detail band (row -1) the dataset's current row is printed.
        int row = ctx.row >= 0 ? ctx.row : ds->currentIndex();
        if (col < 0 || row < 0 || row >= ds->recordCount())
            return {};
        const QVariant v = ds->valueAt(row, col);
        return m_format ? m_format(v) : Dataset::toText(v);
    }
    case Rule:
    case Frame:
        break;
    }
    return {};
}

ReportItem &ReportBand::add(ReportItem::Kind kind, const QString &name, const QRectF &mm)
{
    m_items.push_back(std::make_unique<ReportItem>(kind, name, mm));
    ReportItem &it = *m_items.back();
    // The element takes the band's font as it is now, so a later band setFont only affects
    // elements added after it.
    it.setFont(m_font);
    it.setAlignment(Qt::AlignLeft);
    return it;
}

ReportItem &ReportBand::label(const QString &name, const QRectF &mm, const QString &text, Qt::Alignment align)
{
    return add(ReportItem::Label, name, mm).setText(text).setAlignment(align);
}

ReportItem &ReportBand::data(const QString &name, const QRectF &mm, const QString &field, Qt::Alignment align)
{
    return add(ReportItem::DataText, name, mm).setField(field).setAlignment(align);
}

ReportItem &ReportBand::expression(const QString &name, const QRectF &mm, ReportItem::Compute compute,
                                   Qt::Alignment align)
{
    return add(ReportItem::Expression, name, mm).setCompute(std::move(compute)).setAlignment(align);
}

ReportItem &ReportBand::pageNumber(const QString &name, const QRectF &mm, const QString &format, Qt::Alignment align)
{
    // The format string is captured by value and filled with the 1-based page. For example, "第 %1
    // 页" on page 3 gives "第 3 页".
    return expression(name, mm, [format](const ReportContext &c) { return format.arg(c.page); }, align);
}

ReportItem &ReportBand::hline(qreal y, qreal x1, qreal x2)
{
    // A zero-height box from (x1, y) to (x2, y); a Rule draws corner to corner, so this is a
    // horizontal line.
    return add(ReportItem::Rule, {}, QRectF(QPointF(x1, y), QPointF(x2, y)));
}

ReportItem &ReportBand::vline(qreal x, qreal y1, qreal y2)
{
    return add(ReportItem::Rule, {}, QRectF(QPointF(x, y1), QPointF(x, y2)));
}

ReportItem &ReportBand::frame(const QRectF &mm, int edges)
{
    return add(ReportItem::Frame, {}, mm).setEdges(edges);
}

ReportItem *ReportBand::item(const QString &name) const
{
    // Unnamed elements (rules and frames) can never be found. With duplicate names, the first
    // element added wins.
    for (const auto &it : m_items)
        if (!name.isEmpty() && it->name() == name)
            return it.get();
    return nullptr;
}
