#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>

// The program's statements as the database server reads them: one place that knows where
// the file's dialect and the server's part. Pure text work, so it is tested on its own
// with a table of statements.
//
// What it changes, outside string literals, quoted names and comments:
// - parameters: "?", "?NNN", ":name", "@name", "$name" become $1, $2, … (a name given twice
//   is one parameter);
// - "rowid" becomes "id" (every table on the server has one, see createTable below);
// - ifnull() becomes coalesce(), "==" becomes "=", LIKE becomes ILIKE (the file's LIKE
//   ignores the case of Latin letters), its literal or parameter pattern followed by
//   ESCAPE '' unless it names an escape (a backslash in a pattern is itself, as on the file);
// - "real" in a cast becomes numeric;
// - the search functions of the session are called in the session's own schema (pg_temp);
// - an INSERT returns the id the server gave (RETURNING id), for lastInsertId;
// - CREATE TABLE / ALTER TABLE … ADD COLUMN: the file's column types become the server's
//   ("INTEGER PRIMARY KEY AUTOINCREMENT" an identity, REAL numeric(19,4), INTEGER bigint),
//   and a table made without an "id" column gets one at its end.
namespace PgSql {

struct Statement {
    enum Kind { Empty, Query, Insert, Change, Other };
    QByteArray text;             // the server's statement
    qsizetype used = 0;          // bytes of the input it took (up to and with its ';')
    Kind kind = Empty;
    bool returnsId = false;      // RETURNING id was added: its rows are the new ids
    int parameters = 0;
    QList<QByteArray> names;     // per parameter (from 0): its name with its sign, or empty
};

// The first statement of the text.
Statement translate(const QByteArray &utf8, const QSet<QByteArray> &functions = {});

} // namespace PgSql
