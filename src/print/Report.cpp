/*
 * Lays out a band-based report and paints it onto any paged device: a printer, a PDF writer or a
 * preview. render() first resolves each data text's field to a column. It then opens each page
 * with the page header, the first-page title and the column header, places one detail band per row
 * and the summary after the last row, and draws the page footer at each page's bottom. Positions
 * stay in millimetres until drawItem scales them to device units. A custom pages drawer, when set,
 * replaces this layout entirely.
 */
#include "Report.h"
#include "Printers.h"
#include "data/Dataset.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {
// The longest start of the text that fits the width (device units).
QString fitText(const QFontMetricsF &fm, const QString &s, qreal width)
{
    // Binary search for the longest fitting start. lo always fits, and mid rounds up so the range
    // always shrinks. If five characters are too wide, three fit and four do not, lo ends at 3.
    if (fm.horizontalAdvance(s) <= width)
        return s;
    qsizetype lo = 0, hi = s.size();
    while (lo < hi) {
        qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(s.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // A cut between the two halves of a surrogate pair would leave half a character, so the cut
    // moves back before the pair.
    if (lo > 0 && s.at(lo - 1).isHighSurrogate())
        --lo;
    return s.left(lo);
}
} // namespace

// State of a single render call; it is built fresh each time as a local.
struct Report::Pass {
    QPainter *painter = nullptr;
    qreal dpmm = 1;            // device units per millimetre
    QPointF origin;            // the top-left margin corner, device units
    int page = 0;
    Dataset *ds = nullptr;
    const QFont *font = nullptr;   // the font last set on the painter
    // Font metrics per item for this pass, measured on the painting device so that widths come out
    // in device units.
    std::unordered_map<const ReportItem *, QFontMetricsF> metrics;
};

Report::Report(QObject *parent) : QObject(parent)
{
    m_font = songti(10);
    setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
}

Report::~Report() = default;

namespace {
QFont printed(QFont f, qreal points)
{
    f.setPointSizeF(points);
    // The CJK fonts swap in contextual digit forms after letters ("YS2026…"); in a PDF those
    // glyphs carry no character, so the text could not be searched or copied. Plain
    // character-to-glyph mapping keeps every printed character readable.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}
} // namespace

QFont Report::songti(qreal points, bool bold) { return printed(Fonts::songti(13, bold), points); }

QFont Report::heiti(qreal points, bool bold) { return printed(Fonts::heiti(13, bold), points); }

void Report::setPage(const QPageSize &size, QPageLayout::Orientation orientation, const QMarginsF &marginsMm)
{
    m_layout = QPageLayout(size, orientation, marginsMm, QPageLayout::Millimeter);
    // Painting covers the whole sheet and the report keeps its own margins, so a printer's
    // larger minimum margins never move the layout.
    m_layout.setMode(QPageLayout::FullPageMode);
}

QSizeF Report::printableSize() const
{
    return (m_layout.fullRect(QPageLayout::Millimeter) - m_layout.margins(QPageLayout::Millimeter)).size();
}

ReportBand &Report::band(ReportBand::Kind kind)
{
    // Bands are made on first use and take the report's font as it is then, so setFont has to come
    // before a band is first asked for.
    auto &b = m_bands[kind];
    if (!b)
        b = std::make_unique<ReportBand>(kind, m_font);
    return *b;
}

ReportItem *Report::item(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b)
            if (ReportItem *it = b->item(name))
                return it;
    return nullptr;
}

int Report::render(QPagedPaintDevice *device)
{
    m_lastPages = 0;
    // A printer gets full-page mode and the report's title as its document name; other devices
    // only get the page layout.
    if (auto *printer = dynamic_cast<QPrinter *>(device)) {
        printer->setFullPage(true);
        printer->setDocName(m_title);
    }
    device->setPageLayout(m_layout);
    QPainter painter;
    if (!painter.begin(device))
        return 0;

    if (m_pagesDrawer) {
        emit progress(0);
        // The drawer paints every page itself and returns how many. pageAvailable is then sent
        // once per page, from 1 to n, after all drawing.
        const int pages = m_pagesDrawer(painter, *device, device->logicalDpiY() / 25.4);
        for (int p = 1; p <= pages; ++p)
            emit pageAvailable(p);
        emit progress(100);
        painter.end();
        m_lastPages = pages;
        return pages;
    }

    Pass pass;
    pass.painter = &painter;
    pass.dpmm = device->logicalDpiY() / 25.4;
    // The whole sheet is the painting area: the margins are ours, the same on every device.
    const QMarginsF margins = m_layout.margins(QPageLayout::Millimeter);
    pass.origin = QPointF(margins.left(), margins.top()) * pass.dpmm;
    // A closed dataset prints like no dataset: no detail rows and empty data texts.
    pass.ds = m_ds && m_ds->isOpen() ? m_ds.data() : nullptr;
    const int rows = pass.ds ? pass.ds->recordCount() : 0;
    for (const auto &b : m_bands)
        if (b)
            for (const auto &it : b->items())
                if (it->kind() == ReportItem::DataText) {
                    const int col = pass.ds ? pass.ds->fieldIndex(it->field()) : -1;
                    // -2 marks a data text whose field is missing or that has no dataset. The loop
                    // after drawing sets every item back to -1.
                    it->m_col = col >= 0 ? col : -2;   // -2: nothing to print
                }

    auto active = [this](ReportBand::Kind k) -> const ReportBand * {
        const auto &b = m_bands[k];
        return b && b->isEnabled() ? b.get() : nullptr;
    };
    const ReportBand *pageHeader = active(ReportBand::PageHeader);
    const ReportBand *title = active(ReportBand::Title);
    const ReportBand *columns = active(ReportBand::ColumnHeader);
    const ReportBand *detail = active(ReportBand::Detail);
    const ReportBand *summary = active(ReportBand::Summary);
    const ReportBand *footer = active(ReportBand::PageFooter);

    // The height between the margins, for example 297 − 10 − 10 = 277 mm on the default A4 page; a
    // 10 mm footer then leaves room for rows down to 267 mm.
    const qreal pageHeight = m_layout.fullRect(QPageLayout::Millimeter).height() - margins.top() - margins.bottom();
    const qreal bottom = pageHeight - (footer ? footer->height() : 0);
    qreal y = 0;
    qreal top = 0;   // where the page's first detail row goes

    auto finishPage = [&] {
        if (footer)
            drawBand(pass, *footer, bottom, -1);
        emit pageAvailable(pass.page);
    };
    // Each new page closes the previous one first (its footer, then pageAvailable). It then stacks
    // the page header, the title on page 1 only, and the column header; top marks where the rows
    // start.
    auto startPage = [&] {
        if (pass.page > 0) {
            finishPage();
            device->newPage();
        }
        ++pass.page;
        y = 0;
        if (pageHeader) {
            drawBand(pass, *pageHeader, y, -1);
            y += pageHeader->height();
        }
        if (title && pass.page == 1) {
            drawBand(pass, *title, y, -1);
            y += title->height();
        }
        if (columns) {
            drawBand(pass, *columns, y, -1);
            y += columns->height();
        }
        top = y;
    };

    startPage();
    int shown = 0;
    emit progress(0);
    if (detail) {
        for (int r = 0; r < rows; ++r) {
            // A row always goes onto a fresh page, even when the page is too short for it.
            if (y + detail->height() > bottom + 1e-6 && y > top)
                startPage();
            drawBand(pass, *detail, y, r);
            y += detail->height();
            // qint64 keeps (r+1)*100 from overflowing, and the signal goes out only when the
            // percentage changes; 3 rows give 33, 66 and 100.
            int pct = int(qint64(r + 1) * 100 / rows);
            if (pct != shown) {
                shown = pct;
                emit progress(pct);
            }
        }
    }
    if (summary) {
        // The summary moves to a new page when it would cross into the footer, unless the page
        // holds no rows yet.
        if (y + summary->height() > bottom + 1e-6 && y > top)
            startPage();
        drawBand(pass, *summary, y, -1);
        y += summary->height();
    }
    finishPage();
    if (shown != 100)
        emit progress(100);
    painter.end();
    for (const auto &b : m_bands)
        if (b)
            for (const auto &it : b->items())
                it->m_col = -1;
    m_lastPages = pass.page;
    return pass.page;
}

void Report::drawBand(Pass &pass, const ReportBand &band, qreal y, int row)
{
    ReportContext ctx{this, pass.ds, row, pass.page};
    for (const auto &it : band.items())
        if (it->isVisible())
            drawItem(pass, *it, 0, y, ctx);
}

void Report::drawItem(Pass &pass, const ReportItem &item, qreal x0, qreal y0, const ReportContext &ctx)
{
    QPainter &p = *pass.painter;
    const qreal k = pass.dpmm;
    const QRectF r(pass.origin.x() + (x0 + item.rect().x()) * k, pass.origin.y() + (y0 + item.rect().y()) * k,
                   item.rect().width() * k, item.rect().height() * k);
    switch (item.kind()) {
    case ReportItem::Rule:
    case ReportItem::Frame: {
        // The pen width is the item's width in mm scaled to the device, never thinner than one
        // device unit.
        QPen pen(item.color(), std::max<qreal>(item.penWidth() * k, 1));
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        if (item.kind() == ReportItem::Rule) {
            // A rule runs from corner to corner of its rectangle, so a rectangle of zero height
            // gives a horizontal line.
            p.drawLine(r.topLeft(), r.bottomRight());
        } else {
            const int e = item.edges();
            if (e & ReportItem::Top)
                p.drawLine(r.topLeft(), r.topRight());
            if (e & ReportItem::Bottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
            if (e & ReportItem::Left)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (e & ReportItem::Right)
                p.drawLine(r.topRight(), r.bottomRight());
        }
        return;
    }
    default:
        break;
    }
    // The paper is white: white text shows nothing and is left out, so that it does not turn
    // up either when the text is copied out of a PDF.
    if (item.color() == QColor(Qt::white) || item.color().alpha() == 0)
        return;
    const QString text = item.textFor(ctx);
    if (text.isEmpty())
        return;
    // The painter's font is changed only when this item's font differs from the last one drawn,
    // compared by the address of the font.
    if (pass.font != &item.m_font) {
        p.setFont(item.font());
        pass.font = &item.m_font;
    }
    auto m = pass.metrics.find(&item);
    if (m == pass.metrics.end())
        m = pass.metrics.emplace(&item, QFontMetricsF(item.font(), p.device())).first;
    // Text wider than the rectangle is cut to its longest fitting start; nothing is drawn if not
    // even one character fits.
    const QString shown = fitText(m->second, text, r.width());
    if (shown.isEmpty())
        return;
    Qt::Alignment align = item.alignment();
    if (shown.size() != text.size())   // cut off: keep its start where it can be read
        align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    p.setPen(item.color());
    p.drawText(r, int(align) | Qt::TextSingleLine, shown);
}

bool Report::printToPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(m_title);
    writer.setCreator(QCoreApplication::applicationName());
    // Drawn at 1200 dpi. The result is false only when painting could not start or the drawer
    // reported no pages.
    writer.setResolution(1200);
    return render(&writer) > 0;
}

bool Report::print()
{
    if (!Printers::available())
        return false;
    auto printer = Printers::create();
    return render(printer.get()) > 0;
}

void Report::preview()
{
    // A preview hook, when set, takes over entirely. Otherwise Qt's preview dialog renders onto a
    // fresh printer each time it asks for pages.
    if (m_previewHook) {
        m_previewHook(*this);
        return;
    }
    auto printer = Printers::create();
    QPrintPreviewDialog dialog(printer.get());
    dialog.setObjectName(u"PrintPreviewDialog"_s);
    dialog.setWindowTitle(m_title);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { render(p); });
    Modal::run(&dialog);
}
