#include "XlsxWriter.h"
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace XlsxWriter {

namespace {
constexpr qsizetype CellMax = 32767;

// A cell holds at most 32767 bytes: cut at the start of a character.
void fitCell(QByteArray &v)
{
    if (v.size() <= CellMax)
        return;
    qsizetype n = CellMax;
    while (n > 0 && (uchar(v[n]) & 0xC0) == 0x80)
        --n;
    v.truncate(n);
}

// The temporary name beside the target, hidden, never one that exists.
QString partPath(const QString &path)
{
    const QFileInfo fi(path);
    const QString base = fi.absolutePath() + u"/."_s + fi.fileName() + u".part"_s;
    QString part = base;
    for (int n = 2; QFile::exists(part); ++n)
        part = base + QString::number(n);
    return part;
}
} // namespace

Result write(const QString &path, const Sheet &sheet, const Progress &progress)
{
    if (QFile::exists(path))
        return Result::Failed;
    const QString part = partPath(path);
    const QByteArray part8 = QFile::encodeName(part);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go to disk as they are written
    lxw_workbook *book = workbook_new_opt(part8.constData(), &options);
    if (!book)
        return Result::Failed;
    // Until the end every way out frees the workbook unwritten and leaves no file.
    auto abandon = [&](Result r) {
        lxw_workbook_free(book);
        QFile::remove(part);
        return r;
    };
    lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
    lxw_format *text = workbook_add_format(book);
    if (!ws || !text)
        return abandon(Result::Failed);
    format_set_num_format(text, "@");

    for (const Column &c : sheet.columns) {
        const lxw_col_t col = lxw_col_t(c.index);
        if (worksheet_set_column(ws, col, col, std::max(4.0, c.widthPixels / 7.0), text) != LXW_NO_ERROR
            || worksheet_write_string(ws, 0, col, c.title.toUtf8().constData(), text) != LXW_NO_ERROR)
            return abandon(Result::Failed);
    }
    for (int r = 0; r < sheet.rowCount; ++r) {
        for (int c = 0; c < sheet.columns.size(); ++c) {
            QByteArray v = sheet.cell(r, c).toUtf8();
            if (v.isEmpty())
                continue;
            fitCell(v);
            if (worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(sheet.columns[c].index), v.constData(), text)
                != LXW_NO_ERROR)
                return abandon(Result::Failed);
        }
        if (progress && !progress(r + 1, sheet.rowCount))
            return abandon(Result::Cancelled);
    }
    // Closing writes the file and frees the workbook, also when it fails.
    if (workbook_close(book) != LXW_NO_ERROR || !QFile::rename(part, path)) {
        QFile::remove(part);
        return Result::Failed;
    }
    return Result::Written;
}

} // namespace XlsxWriter
