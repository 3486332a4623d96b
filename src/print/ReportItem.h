#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>

class Dataset;
class Report;

// What an element sees while it is printed: the page being drawn and, in the detail band,
// the dataset row.
struct ReportContext {
    const Report *report = nullptr;
    Dataset *dataset = nullptr;
    int row = -1;     // the dataset row of the detail band, -1 elsewhere
    int page = 1;     // 1-based
};

// One element on a band. Positions and sizes are millimetres from the band's top-left
// corner (the left margin of the page). Texts print on one line inside their box: what
// does not fit is cut off at the box, never drawn over the neighbour.
class ReportItem {
public:
    enum Kind {
        Label,        // fixed text, changed by the callers before printing
        DataText,     // a field of the report's dataset, in the detail band the current row
        Expression,   // text computed when printed (page numbers, combined fields)
        Rule,         // a straight line from the box's top-left to its bottom-right corner
        Frame         // some or all edges of the box
    };
    enum Edge { Top = 1, Bottom = 2, Left = 4, Right = 8, AllEdges = 15 };
    using Formatter = std::function<QString(const QVariant &)>;
    using Compute = std::function<QString(const ReportContext &)>;

    ReportItem(Kind kind, const QString &name, const QRectF &mm);

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    QRectF rect() const { return m_rect; }
    ReportItem &setRect(const QRectF &mm) { m_rect = mm; return *this; }

    QString text() const { return m_text; }
    ReportItem &setText(const QString &text) { m_text = text; return *this; }
    QString field() const { return m_field; }
    ReportItem &setField(const QString &field) { m_field = field; return *this; }
    // How a field's value becomes text; by default the shortest form, null as empty.
    ReportItem &setFormatter(Formatter f) { m_format = std::move(f); return *this; }
    ReportItem &setCompute(Compute c) { m_compute = std::move(c); return *this; }

    Qt::Alignment alignment() const { return m_align; }
    ReportItem &setAlignment(Qt::Alignment a);
    QFont font() const { return m_font; }
    ReportItem &setFont(const QFont &f) { m_font = f; return *this; }
    QColor color() const { return m_color; }
    ReportItem &setColor(const QColor &c) { m_color = c; return *this; }
    bool isVisible() const { return m_visible; }
    ReportItem &setVisible(bool v) { m_visible = v; return *this; }

    int edges() const { return m_edges; }
    ReportItem &setEdges(int edges) { m_edges = edges; return *this; }
    qreal penWidth() const { return m_pen; }
    ReportItem &setPenWidth(qreal mm) { m_pen = mm; return *this; }

    // The text this element prints in the given context (empty for lines and frames).
    QString textFor(const ReportContext &ctx) const;

private:
    friend class Report;
    Kind m_kind;
    QString m_name;
    QRectF m_rect;
    QString m_text;
    QString m_field;
    Formatter m_format;
    Compute m_compute;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    QFont m_font;
    QColor m_color = Qt::black;
    bool m_visible = true;
    int m_edges = AllEdges;
    qreal m_pen = 0.15;
    // The field's column while a report is rendered: -1 look it up, -2 the dataset has none.
    mutable int m_col = -1;
};
