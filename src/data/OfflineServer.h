#pragma once
#include <QDate>
#include <QString>
#include <utility>
#include <vector>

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

// Makes the stamps, the record of deleted rows, the two tables and the guard of the
// online numbers once (a later call finds them and returns at once), and grants the
// cashiers what selling offline and sending need of them. Runs as the owner of the shop's
// tables, before any counter has prepared statements over them (a new column changes
// what `*` gives). Throws DbError.
void prepare(const QString &conninfo);
// The same in the caller's session and transaction, which has taken the owner role (the
// server's set-up, see ServerRoles::setUp).
void prepare(Connection &c);

// The channel the server notifies when a bill is saved under a number of the day or a
// counter claims a block of numbers (the payload: the bill's number, or the day): a
// counter showing its next number asks again (SalesBill::firstNumber).
inline constexpr const char *NumbersChannel = "bill_numbers";

// The highest bill number of the day any counter has claimed for selling offline (0:
// none): the online numbering starts past it as past the saved bills. Throws DbError.
int highestClaimed(Connection &server, const QDate &day);

// A day's sales bill numbers ("XS" + yyyyMMdd + four digits) as the counters take them:
// the highest of the bills created that day (kdrq) and, on a server, the blocks counters
// hold for selling offline (the file, one program, holds none). One round trip.
struct DayNumbers {
    int highest = 0;
    std::vector<std::pair<int, int>> blocks;   // first and last, by the first

    // The first number from n on outside every block.
    int free(int n) const;
};
DayNumbers dayNumbers(Connection &c, const QDate &day);
// The first number of the day from n on outside every block (asks only a server that
// keeps blocks).
int pastBlocks(Connection &c, const QDate &day, int n);

// Claims a sales bill number for the open transaction as Posting::claimNumber does over
// xsglz, and on a server refuses one inside a block a counter holds for selling offline,
// unless it is the number of the offline bill being sent (its key recorded in this
// transaction). `shown`: the number the operator was shown (on the file: free without
// asking). The server checks the blocks again at the commit, under the day's lock.
bool claimNumber(Connection &c, const QString &number, bool shown);

// A connection string with a connect timeout (seconds) unless it has one: a server that
// does not answer is known within it.
QString withConnectTimeout(const QString &conninfo, int seconds = 2);
} // namespace OfflineServer
