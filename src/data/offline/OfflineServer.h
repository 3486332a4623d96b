#pragma once
#include <QDate>
#include <QString>

class Connection;

// What the server keeps so that counters can sell without it and come back: a change stamp
// on the rows a counter copies (the writing transaction's id) with a record of deleted
// rows, the numbers each counter has claimed for bills made offline, and the key of every
// offline bill applied.
namespace OfflineServer {
// The change stamp's column on the copied tables (the server's own: not in `SELECT *`).
inline constexpr const char16_t *StampColumn = u"cx";
// The tables a counter copies, stamped.
QStringList copiedTables();

// Makes the stamps, the record of deleted rows and the two tables once (a later call finds
// them and returns at once). Runs as the owner of the shop's tables, before any counter
// has prepared statements over them (a new column changes what `*` gives). Throws DbError.
void prepare(const QString &conninfo);

// The highest bill number of the day any counter has claimed for selling offline (0:
// none): the online numbering starts past it as past the saved bills. Throws DbError.
int highestClaimed(Connection &server, const QDate &day);

// A connection string with a connect timeout (seconds) unless it has one: a server that
// does not answer is known within it.
QString withConnectTimeout(const QString &conninfo, int seconds = 2);
} // namespace OfflineServer
