#pragma once
#include <QList>
#include <QString>
#include <functional>

// Writes one sheet of text cells into a new spreadsheet file (.xlsx). Every cell and
// every column written carries the text format "@", so codes such as 0075 keep their
// leading zeros. The rows come from a callback one cell at a time, so a long list is
// never copied whole; the sheet goes to disk as it is written.
//
// How the export uses it:
//     XlsxWriter::Sheet sheet;
//     sheet.columns = {{0, u"编码"_s, 110}, {2, u"商品名称"_s, 230}};   // column B stays empty
//     sheet.rowCount = ds->recordCount();
//     sheet.cell = [&](int row, int col) { return ds->text(...); };      // empty: no cell
//     if (XlsxWriter::write(path, sheet, [&](int done, int total) { bar->setValue(done); return !cancelled; })
//         != XlsxWriter::Result::Written) …
//
// The file appears under its name only when it is complete: it is written under a
// temporary name in the same folder and renamed at the end. A failure or a cancel leaves
// no file behind (and overwrites none).
namespace XlsxWriter {

struct Column {
    int index = 0;          // spreadsheet column, from 0 (A)
    QString title;          // row 1
    double widthPixels = 64;
};

struct Sheet {
    QList<Column> columns;
    int rowCount = 0;
    // The text of a cell below the titles: row from 0, col an index into columns. An empty
    // text writes no cell. A text longer than a cell holds (32767 bytes) is cut.
    std::function<QString(int row, int col)> cell;
};

// Called after each row with the rows done so far; returning false cancels the export.
using Progress = std::function<bool(int done, int total)>;

enum class Result { Written, Failed, Cancelled };

Result write(const QString &path, const Sheet &sheet, const Progress &progress = {});

} // namespace XlsxWriter
