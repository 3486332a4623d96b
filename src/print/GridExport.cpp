/*
 * Writes the visible columns of a list grid into a new .xlsx file and then asks the shell to open
 * it. The file name is built from the caption of the grid's window and the current time, and a
 * numeric suffix keeps it from overwriting an existing file. Rows are pulled from the grid's
 * dataset through a cell callback. A progress callback keeps the event loop turning while the
 * sheet is written, and it stops the work once the dataset is reset, closed or destroyed.
 * exportList is the guarded entry point: it refuses a closed dataset before ExportGrid runs.
 */
#include "GridExport.h"
#include "data/Dataset.h"
#include "data/XlsxWriter.h"
#include "ui/DbGrid.h"
#include "ui/Msg.h"
#include "ui/Shell.h"
#include "util/AppPaths.h"
#include "util/Password.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace {
// The caption of the window holding the grid.
QString windowCaption(const QWidget *w)
{
    // Walks up the parent chain; the first non-empty title wins, and none gives an empty caption,
    // which fileName turns into "数据导出".
    for (; w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return {};
}

QString fileName(const QString &caption, const QDateTime &when)
{
    QString name = caption.trimmed();
    for (QChar &c : name)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    if (name.isEmpty())
        name = u"数据导出"_s;
    return name + when.toString(u"_yyyyMMdd_HHmmss"_s);
}

QString freePath(const QDir &dir, const QString &base)
{
    QString path = dir.filePath(base + u".xlsx"_s);
    // Tries base.xlsx, then base_2.xlsx, base_3.xlsx and so on, and keeps the first name that does
    // not exist.
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(u"%1_%2.xlsx"_s.arg(base).arg(n));
    return path;
}

void failed() { Msg::info(u"数据导出失败！"_s); }
} // namespace

QString ExportGrid(DbGrid *grid)
{
    // Events keep flowing while a sheet is written: a second click waits for the first.
    static bool running = false;
    // A second call during processEvents, or a call with a null grid, returns an empty path and
    // writes nothing.
    if (running || !grid)
        return {};
    QScopedValueRollback busy(running, true);
    // A QPointer reads as null if the dataset is destroyed while events run, and breathe then
    // answers false.
    QPointer<Dataset> ds = grid->dataset();

    QDir dir(AppPaths::file(u"数据导出"_s));
    if (!dir.mkpath(u"."_s)) {
        failed();
        return {};
    }
    const QString path = freePath(dir, fileName(windowCaption(grid), QDateTime::currentDateTime()));

    // The shown columns keep their places; a hidden one stays an empty column.
    XlsxWriter::Sheet sheet;
    std::vector<int> fields;
    std::vector<bool> masked;
    const auto &columns = grid->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const DbGrid::Column &gc = columns[c];
        if (!gc.visible)
            continue;
        sheet.columns.append({c, gc.title, double(gc.width)});
        // fields and masked grow in step with sheet.columns, one entry per visible column. A field
        // of -1 (no dataset, or no such field) gives empty cells.
        fields.push_back(ds ? ds->fieldIndex(gc.field) : -1);
        masked.push_back(gc.masked);
    }
    const QString mask = QString::fromUtf16(Password::Mask);
    // A closed or missing dataset gives a sheet of zero rows and no progress dialog.
    sheet.rowCount = ds && ds->isOpen() ? ds->recordCount() : 0;
    sheet.cell = [&](int r, int c) -> QString {
        if (fields[size_t(c)] < 0)
            return {};
        if (masked[size_t(c)])
            return mask;
        return Dataset::toText(ds->valueAt(r, fields[size_t(c)])).trimmed();
    };

    // Another window reopening the shared dataset midway would mix two lists in one sheet.
    bool changed = false;
    QMetaObject::Connection watch;
    if (ds)
        watch = QObject::connect(ds, &Dataset::reset, [&changed] { changed = true; });

    std::unique_ptr<QProgressDialog> progress;
    if (sheet.rowCount > 0) {
        progress = std::make_unique<QProgressDialog>(grid->window());
        progress->setWindowModality(Qt::WindowModal);
        progress->setWindowTitle(u"导出"_s);
        progress->setLabelText(u"正在导出数据…"_s);
        progress->setCancelButton(nullptr);
        progress->setRange(0, sheet.rowCount);
        progress->setMinimumDuration(500);
        // With auto-close and auto-reset off, reaching the maximum value does not hide or reset
        // the dialog while the file is still being finished.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    QElapsedTimer sinceYield;
    sinceYield.start();
    // Let the window breathe a few dozen times a second rather than after every row.
    auto breathe = [&](int done, int) {
        if (sinceYield.elapsed() < 30)
            return true;
        if (progress)
            progress->setValue(done);
        QCoreApplication::processEvents();
        sinceYield.restart();
        return !changed && ds && ds->isOpen();
    };
    const XlsxWriter::Result result = XlsxWriter::write(path, sheet, breathe);
    // The handler holds a reference to the local `changed`, so it is disconnected before the
    // function returns.
    if (watch)
        QObject::disconnect(watch);
    progress.reset();
    // Any result other than Written, including a stop asked for by breathe, is reported as a
    // failure and gives an empty path.
    if (result != XlsxWriter::Result::Written) {
        failed();
        return {};
    }
    // Failing to open the file still returns its path, after a message that shows where it was
    // saved.
    if (!Shell::open(Shell::Document, path))
        Msg::info(u"本机没有可打开电子表格的程序，导出的文件保存在：\n%1"_s.arg(QDir::toNativeSeparators(path)));
    return path;
}

QString exportList(DbGrid *grid, const QString &notOpenText)
{
    Dataset *ds = grid ? grid->dataset() : nullptr;
    if (!ds || !ds->isOpen()) {
        Msg::warning(notOpenText);
        return {};
    }
    return ExportGrid(grid);
}
