/*
 * Exports a grid's visible columns and its dataset's rows into a new xlsx file in the export
 * folder, then opens it. ExportGrid names the file after the grid's window caption and the current
 * time. It writes one header row and then one text-formatted row per dataset row in
 * constant-memory mode. During long exports it yields to the event loop and stops if the dataset
 * is reset or closed meanwhile. exportList first checks that the dataset is open.
 */
#include "Udc1.h"
#include "data/Dataset.h"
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
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {
// The caption of the window holding the grid.
QString windowCaption(const QWidget *w)
{
    // Walks up the parents to the first widget with a non-empty title; gives an empty string when
    // none has one.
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
    // Appends an underscore, the date as yyyyMMdd, another underscore and the time as HHmmss.
    return name + when.toString(u"_yyyyMMdd_HHmmss"_s);
}

QString freePath(const QDir &dir, const QString &base)
{
    QString path = dir.filePath(base + u".xlsx"_s);
    // Tries base.xlsx, then base_2.xlsx, base_3.xlsx and so on until a name is free.
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(u"%1_%2.xlsx"_s.arg(base).arg(n));
    return path;
}

constexpr qsizetype CellMax = 32767;

void failed() { Msg::info(u"数据导出失败！"_s); }
} // namespace

QString ExportGrid(DbGrid *grid)
{
    // Events keep flowing while a sheet is written: a second click waits for the first.
    static bool running = false;
    // processEvents below can run a second export; the static flag makes it return empty, and the
    // rollback clears the flag on every return path.
    if (running || !grid)
        return {};
    QScopedValueRollback busy(running, true);
    // A QPointer, so a dataset deleted while events run reads as null at the checks after
    // yielding.
    QPointer<Dataset> ds = grid->dataset();

    QDir dir(AppPaths::file(u"数据导出"_s));
    if (!dir.mkpath(u"."_s)) {
        failed();
        return {};
    }
    const QString path = freePath(dir, fileName(windowCaption(grid), QDateTime::currentDateTime()));
    const QByteArray path8 = QFile::encodeName(path);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go to disk as they are written
    lxw_workbook *book = workbook_new_opt(path8.constData(), &options);
    lxw_worksheet *sheet = book ? workbook_add_worksheet(book, nullptr) : nullptr;
    // When the workbook or sheet cannot be made, any opened book is closed and the file is removed
    // before reporting failure.
    if (!sheet) {
        if (book)
            workbook_close(book);
        QFile::remove(path);
        failed();
        return {};
    }
    lxw_format *text = workbook_add_format(book);
    // "@" is the spreadsheet's text format, used for the headers, the cells and whole columns, so
    // values stay text.
    format_set_num_format(text, "@");

    struct Out {
        lxw_col_t col;
        int field;      // -1: the dataset has no such field
        bool masked;
    };
    std::vector<Out> out;
    const auto &columns = grid->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const DbGrid::Column &gc = columns[c];
        if (!gc.visible)
            continue;
        // Sheet columns keep the grid's column positions, so a hidden grid column leaves an empty
        // sheet column.
        const lxw_col_t col = lxw_col_t(c);
        worksheet_set_column(sheet, col, col, std::max(4.0, gc.width / 7.0), text);
        worksheet_write_string(sheet, 0, col, gc.title.toUtf8().constData(), text);
        // A field of -1 (no dataset or no such field) keeps the header but leaves the column's
        // cells empty.
        out.push_back({col, ds ? ds->fieldIndex(gc.field) : -1, gc.masked});
    }

    // Another window reopening the shared dataset midway would mix two lists in one sheet.
    bool changed = false;
    QMetaObject::Connection watch;
    if (ds)
        watch = QObject::connect(ds, &Dataset::reset, [&changed] { changed = true; });

    // A closed or missing dataset gives zero rows: a file with the header only and no progress
    // dialog.
    const int rows = ds && ds->isOpen() ? ds->recordCount() : 0;
    std::unique_ptr<QProgressDialog> progress;
    if (rows > 0) {
        progress = std::make_unique<QProgressDialog>(grid->window());
        progress->setWindowModality(Qt::WindowModal);
        progress->setWindowTitle(u"导出"_s);
        progress->setLabelText(u"正在导出数据…"_s);
        // With no cancel button the export cannot be stopped from the dialog. The dialog appears
        // only after 500 ms and stays open at the maximum value, until the reset below destroys
        // it.
        progress->setCancelButton(nullptr);
        progress->setRange(0, rows);
        progress->setMinimumDuration(500);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    const QString mask = QString::fromUtf16(Password::Mask);
    const QByteArray mask8 = mask.toUtf8();
    QElapsedTimer sinceYield;
    sinceYield.start();
    bool ok = true;
    for (int r = 0; r < rows; ++r) {
        for (const Out &o : out) {
            if (o.field < 0)
                continue;
            // A masked column writes the mask in every row, whatever the value.
            if (o.masked) {
                worksheet_write_string(sheet, lxw_row_t(r + 1), o.col, mask8.constData(), text);
                continue;
            }
            QByteArray v = Dataset::toText(ds->valueAt(r, o.field)).trimmed().toUtf8();
            // A value that is empty after trimming leaves the cell blank.
            if (v.isEmpty())
                continue;
            if (v.size() > CellMax) {   // a cell holds at most 32767 bytes: cut at a character
                qsizetype n = CellMax;
                // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls before a
                // character's first byte and never splits it.
                while (n > 0 && (uchar(v[n]) & 0xC0) == 0x80)
                    --n;
                v.truncate(n);
            }
            if (worksheet_write_string(sheet, lxw_row_t(r + 1), o.col, v.constData(), text) != LXW_NO_ERROR)
                ok = false;
        }
        // A failed write stops the export after the row in which it happened.
        if (!ok)
            break;
        // Let the window breathe a few dozen times a second rather than after every row.
        if (sinceYield.elapsed() >= 30) {
            // progress exists here because the loop only runs when rows > 0.
            progress->setValue(r + 1);
            QCoreApplication::processEvents();
            sinceYield.restart();
            // After events have run, a reset, a deleted dataset or a closed dataset ends the
            // export as a failure.
            if (changed || !ds || !ds->isOpen()) {
                ok = false;
                break;
            }
        }
    }
    if (watch)
        QObject::disconnect(watch);
    progress.reset();
    // Closing the workbook writes the file, so an error here also counts as a failure.
    if (workbook_close(book) != LXW_NO_ERROR)
        ok = false;
    if (!ok) {
        failed();
        return {};
    }
    // Opens the finished file with its document handler and returns the file's path.
    Shell::open(Shell::Document, path);
    return path;
}

QString exportList(DbGrid *grid, const QString &notOpenText)
{
    Dataset *ds = grid ? grid->dataset() : nullptr;
    // The caller's text is shown when there is no grid, no dataset, or the dataset is not open.
    if (!ds || !ds->isOpen()) {
        Msg::warning(notOpenText);
        return {};
    }
    return ExportGrid(grid);
}
