#pragma once
#include <QString>
#include <QStringList>

class Connection;

// Moving a shop from its database file to an empty database on a server: every table and
// row, ids kept, each table's id counter set past its highest id; then, table by table, the
// row counts and the sums of every number column on both sides, compared. All or nothing
// on the server: a difference, a failure or a database that already holds a shop leaves
// it as it was. The file is only read.
namespace MoveToServer {
struct TableCheck {
    QString table;
    qint64 fileRows = 0, serverRows = 0;
    // "column=sum" on each side, in column order.
    QStringList fileSums, serverSums;
    bool matches() const { return fileRows == serverRows && fileSums == serverSums; }
};
struct Result {
    bool ok = false;
    QString message;   // why not, when not ok
    QList<TableCheck> tables;
    // The report as printed: one line per table, then the outcome.
    QString report() const;
};
// Why the shop on c cannot move (it is on a server already); empty when it can.
QString whyNot(Connection &c);
// filePath: the shop's database file; conninfo: a libpq connection string.
Result run(const QString &filePath, const QString &conninfo);
} // namespace MoveToServer
