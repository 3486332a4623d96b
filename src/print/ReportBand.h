#pragma once
#include "ReportItem.h"
#include <QFont>
#include <memory>
#include <vector>

// A horizontal strip of a report with the elements printed on it. The report prints the
// page header and column header at the top of every page, the title once on the first
// page, the detail once per dataset row, the summary after the last row and the page
// footer at the bottom of every page.
class ReportBand {
public:
    enum Kind { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

    ReportBand(Kind kind, const QFont &font) : m_kind(kind), m_font(font) {}
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    Kind kind() const { return m_kind; }
    qreal height() const { return m_height; }
    ReportBand &setHeight(qreal mm) { m_height = mm; return *this; }
    bool isEnabled() const { return m_enabled; }
    ReportBand &setEnabled(bool on) { m_enabled = on; return *this; }
    // Font of the texts added from now on.
    QFont font() const { return m_font; }
    ReportBand &setFont(const QFont &f) { m_font = f; return *this; }

    ReportItem &label(const QString &name, const QRectF &mm, const QString &text,
                      Qt::Alignment align = Qt::AlignLeft);
    ReportItem &data(const QString &name, const QRectF &mm, const QString &field,
                     Qt::Alignment align = Qt::AlignLeft);
    ReportItem &expression(const QString &name, const QRectF &mm, ReportItem::Compute compute,
                           Qt::Alignment align = Qt::AlignLeft);
    // "第 n 页" style page number: format holds %1 for the page.
    ReportItem &pageNumber(const QString &name, const QRectF &mm, const QString &format,
                           Qt::Alignment align = Qt::AlignRight);
    ReportItem &hline(qreal y, qreal x1, qreal x2);
    ReportItem &vline(qreal x, qreal y1, qreal y2);
    ReportItem &frame(const QRectF &mm, int edges = ReportItem::AllEdges);

    ReportItem *item(const QString &name) const;
    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }

private:
    ReportItem &add(ReportItem::Kind kind, const QString &name, const QRectF &mm);
    Kind m_kind;
    qreal m_height = 0;
    bool m_enabled = true;
    QFont m_font;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};
