#pragma once
#include "Connection.h"
#include <QString>
#include <functional>

// Postings on a database several counters share (a server): what keeps their work apart.
// On the file (one program) every answer here leaves the statements as they were.
namespace Posting {
// Whether the connection is on a server shared with other counters.
bool shared(Connection &c);
// " FOR UPDATE" on a server, for the read of a row whose new values derive from the ones
// read (stock and its cost, a balance): the row stays locked until the posting ends, so
// no other counter's update comes in between. Empty on the file.
QString forUpdate(Connection &c);
// The pending lines of the counter (xsglc rows marked "dz" or "ds") belong to the counter
// that made them: on a server, the condition that picks this counter's own (" AND …",
// for a statement over xsglc); empty on the file, where every pending line is this
// program's.
QString ownLines(Connection &c);
// The counter column of xsglc on a server, and this counter's name as the server knows it.
QString counterColumn();
QString counterName(Connection &c);
// On a server, the condition (" AND …") that leaves out the other counters' pending lines
// ("dz") of a statement over xsglc; empty on the file.
QString notOthersPending(Connection &c);
// On a server, the assignment (", gt=…") that makes a line of xsglc this counter's, for an
// UPDATE that marks it; empty on the file.
QString ownLineMark(Connection &c);

// On a server, claims a document number for the open transaction (until it ends): false
// when another counter's posting in flight holds it, and this one takes the next; with
// `table`, also false when a saved row of that table has the number in column dh (both
// asked in one round trip). On the file: true, or with `table`, whether no row has it.
bool claimNumber(Connection &c, const QString &number, const QString &table = {});
// The document number the operator was shown, for the open transaction: on the file (one
// program, the number shown is the next free one) true without asking; on a server as
// claimNumber(c, number, table).
bool claimShownNumber(Connection &c, const QString &number, const QString &table);

// On a server, runs `select` (a SELECT with its values, ending in its ORDER BY) with
// FOR UPDATE and reads it through: its rows stay locked to the posting, in that order.
// Nothing on the file, where no other program writes.
void lockRows(Connection &c, const QString &select, const QVariantList &values);

// How often a posting is tried before it gives up, and the message then. A number taken
// by another counter is always followed by a free one (one of the counters that met wins
// each time), so such a meeting may recur more often than a deadlock.
inline constexpr int Attempts = 8;
inline constexpr int NumberAttempts = 40;
QString gaveUpMessage();

// Runs a posting as one unit of work: a transaction around `work`, committed when it
// returns, rolled back when it throws; the tables it wrote are announced after the commit
// (Connection::ChangeListener), so every list over them follows. `work` runs statements
// with bound values (Statement) and never touches a window's dataset, so a failure leaves
// nothing to cancel. On a server a serialization failure or a deadlock runs it again after
// a short random wait, `Attempts` times at most; so does a duplicate key when `duplicates`
// is set (`NumberAttempts` times at most: a document number another counter took
// meanwhile, the work takes the next one). Past the last attempt a DbError with
// gaveUpMessage(), nothing written. A posting inside an open transaction runs once, as a
// savepoint of it: the outermost one retries.
void run(Connection &c, const std::function<void(int attempt)> &work, bool duplicates = false);
} // namespace Posting
