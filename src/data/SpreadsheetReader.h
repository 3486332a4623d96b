#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

// One cell of a worksheet as the import sees it: what kind of value the workbook stored
// and that value as text. Numbers come in plain decimal notation with at most fifteen
// significant digits, never with an exponent or a trailing ".0" (a barcode typed as a
// number reads "6901234567890"); dates read "yyyy-MM-dd", dates with a time
// "yyyy-MM-dd hh:mm:ss", times "hh:mm:ss".
struct SheetCell {
    enum Kind { Empty, Text, Number, Date, DateTime, Time, Boolean, Error };
    Kind kind = Empty;
    QString text;
};

// A workbook that could not be read: not a workbook, damaged, protected, or without the
// sheet asked for. The message says which, in plain words.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    QString message() const { return m_msg; }
private:
    QString m_msg;
};

// Reads one worksheet of a workbook file, row by row. Both the older binary workbooks
// (.xls) and the zipped XML ones (.xlsx, what the grid export writes) are read; which one
// a file is comes from its first bytes, whatever its name says.
namespace SpreadsheetReader {

enum class Format { Unknown, Xls, Xlsx };
Format detect(const QString &path);

// Calls onRow for every row of the named sheet that holds at least one cell, in order,
// with the row's index (the first row is 0) and its cells by column (the first column is
// 0; the list ends after the last cell that holds something). Throws SpreadsheetError.
using RowHandler = std::function<void(int row, const QList<SheetCell> &cells)>;
void read(const QString &path, const QString &sheet, const RowHandler &onRow);

// The text of a number as described above (exposed for the writers of tests and tools).
QString numberText(double v);

} // namespace SpreadsheetReader
