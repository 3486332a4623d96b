#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class DataModule;

// Loading suppliers (ghs), members (kh), goods (sp) or gifts (zp) from the sheet "Sheet1"
// of a workbook. The sheet's first row holds the column titles, in any order; every row
// after it is one record.
//
// All or nothing: the rows go in inside one transaction, and a row that cannot be stored
// (a text in a number column, an impossible date) leaves the table exactly as it was.
// Texts are kept as typed (trimmed, as the entry dialogs keep them; a code "0075" stays
// "0075", a barcode typed as a number reads without ".0"); dates become "yyyy-mm-dd";
// an empty number cell stores 0, but an empty member discount the discount of the member's
// level (1, full price, when the level is unknown). Rows with nothing in the mapped
// columns are skipped.
// Suppliers and members are skipped when their key (名称, 会员卡号) is blank, already in
// the table, or repeats an earlier row of the same sheet; goods and gifts are all added.
// A member with a lunar or solar birthday gets the lunar key kh.bz that the birthday
// reminders look for.
namespace DataImport {

struct Column {
    QString title;    // the sheet's column title
    QString column;   // the table's column
    enum Kind { Text, Number, Date, Birthday } kind = Text;
};

// The column mapping of a table ("ghs", "kh", "sp", "zp"); empty for any other.
QList<Column> columns(const QString &table);
// The titles of a table's template row, in the mapping's order.
QStringList titles(const QString &table);

struct Outcome {
    bool ok = false;
    int added = 0;
    int skipped = 0;
    QString reason;   // why it failed, for the record (the operator sees "批量导入失败!")
};

// Imports the file into the table on the data module's connection. Never throws.
Outcome run(DataModule &dm, const QString &table, const QString &path);

} // namespace DataImport
