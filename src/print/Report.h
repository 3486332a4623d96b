#pragma once
#include "ReportBand.h"
#include "data/Dataset.h"
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

// A banded report bound to a dataset. Build it once (page, bands, elements), change its
// labels and bindings before each print, then render it onto any paged device: the
// preview, a printer or a PDF file all get the same pages.
//
//   Report r;
//   r.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, {10, 10, 10, 10});
//   r.band(ReportBand::PageHeader).setHeight(9.3).label(u"QRLdw"_s, {0, 0, 190, 9.3}, title, Qt::AlignCenter);
//   r.band(ReportBand::Detail).setHeight(6.1).data(u"QRD1"_s, {0, 0, 40, 6.1}, u"mc"_s);
//   r.setDataset(DM1->suppliers);
//   r.printToPdf(path);   // or r.preview(), r.print()
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // Page size, orientation and margins in millimetres.
    void setPage(const QPageSize &size, QPageLayout::Orientation orientation, const QMarginsF &marginsMm);
    QPageLayout pageLayout() const { return m_layout; }
    // The area between the margins, in millimetres.
    QSizeF printableSize() const;

    // Font given to the bands made from now on.
    void setFont(const QFont &font) { m_font = font; }
    QFont font() const { return m_font; }
    // The band of that kind, made on first use.
    ReportBand &band(ReportBand::Kind kind);
    bool hasBand(ReportBand::Kind kind) const { return bool(m_bands[kind]); }
    // An element of any band by name; nullptr when there is none.
    ReportItem *item(const QString &name) const;

    // The dataset walked by the detail band; a closed dataset or none prints no rows.
    void setDataset(Dataset *ds) { m_ds = ds; }
    Dataset *dataset() const { return m_ds; }

    // The document's name on the printer and in the preview.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }

    // Pages drawn by their owner instead of the bands (a chart, a sheet of labels): called
    // with the painter begun on the device (the whole sheet, device units) and the device
    // units per millimetre; it draws the first page, calls device.newPage() before each
    // further one, and answers how many pages it drew. The page set by setPage still holds.
    using Pages = std::function<int(QPainter &painter, QPagedPaintDevice &device, qreal dpmm)>;
    void setPages(Pages pages) { m_pagesDrawer = std::move(pages); }

    // Renders every page onto the device. Returns the number of pages, 0 when the device
    // cannot be painted on. The dataset's current row does not move.
    int render(QPagedPaintDevice *device);
    int pagesRendered() const { return m_lastPages; }

    // Writes the report into a PDF file; false when the file cannot be written.
    bool printToPdf(const QString &path);
    // Prints on the default printer without a dialog; false when there is no printer or
    // it refuses the job.
    bool print();
    // Shows the pages: through the preview hook when the layout has one, otherwise in the
    // plain preview dialog.
    void preview();
    using PreviewHook = std::function<void(Report &)>;
    void setPreviewHook(PreviewHook hook) { m_previewHook = std::move(hook); }
    bool hasPreviewHook() const { return bool(m_previewHook); }

    // Fonts of the printed forms, sized in points.
    static QFont songti(qreal points, bool bold = false);
    static QFont heiti(qreal points, bool bold = false);

signals:
    // Page n is complete (pages arrive in order while rendering).
    void pageAvailable(int page);
    // Share of the dataset rows printed so far, 0 to 100.
    void progress(int percent);

private:
    struct Pass;
    void drawBand(Pass &pass, const ReportBand &band, qreal y, int row);
    void drawItem(Pass &pass, const ReportItem &item, qreal x0, qreal y0, const ReportContext &ctx);

    QPageLayout m_layout;
    QFont m_font;
    std::array<std::unique_ptr<ReportBand>, 6> m_bands;
    QPointer<Dataset> m_ds;
    QString m_title;
    PreviewHook m_previewHook;
    Pages m_pagesDrawer;
    int m_lastPages = 0;
};
