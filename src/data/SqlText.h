#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Reading statement text the way the engine reads it: words, quoted texts and names,
// brackets and the other signs, with blanks and comments (-- to the line's end, /* … */)
// stepped over. What the data layer needs to know of a statement a window composed (where
// its ordering starts, whether it folds rows, whether it limits them) is read from these
// tokens, so that a searched text such as 'order by' or a bracketed subquery never misleads
// it.
namespace SqlText {

struct Token {
    enum Kind {
        Word,     // letters, digits, '_' and '$': keywords, names, numbers
        String,   // 'text' ('' inside stays in it)
        Name,     // "name", [name] or `name`
        Open,     // (
        Close,    // )
        Comma,    // ,
        Sign,     // any other sign, one character: * = < . ;
    };
    Kind kind = Sign;
    qsizetype at = 0;     // where it starts in the text
    qsizetype size = 0;   // up to its end (with its quotes or brackets)
    int depth = 0;        // brackets open around it (a bracket itself counts as outside)

    qsizetype end() const { return at + size; }
    QStringView text(QStringView sql) const { return sql.sliced(at, size); }
    // A word equal to `word`, whatever its case.
    bool is(QStringView sql, QStringView word) const
    {
        return kind == Word && text(sql).compare(word, Qt::CaseInsensitive) == 0;
    }
};

// Every token of the text in order; a quote or comment left open runs to the end.
std::vector<Token> tokens(QStringView sql);

// Where the statement's own ordering (its last ORDER BY outside brackets) starts, and where
// its terms start; both -1 when it has none, or when a LIMIT or OFFSET follows it there
// (the ordering then decides which rows there are).
struct Ordering {
    qsizetype at = -1;
    qsizetype termsAt = -1;
};
Ordering ordering(QStringView sql);

// Whether LIMIT or OFFSET stands outside brackets: the statement picks some of its rows.
bool limitsRows(QStringView sql);

// Whether the statement folds or combines rows outside brackets (DISTINCT, GROUP BY, UNION,
// INTERSECT, EXCEPT): a result row is then no longer one row of a table.
bool foldsRows(QStringView sql);

// Where the text after the leading SELECT starts; -1 when the statement is no SELECT.
qsizetype afterSelect(QStringView sql);

// For "SELECT * FROM <rest>" written with blanks between those words: where <rest> starts
// (after the blank that follows FROM); -1 otherwise.
qsizetype afterSelectAllFrom(QStringView sql);

// The terms of an ordering when each is a plain column (a name of ASCII letters, digits
// and '_' or a double-quoted one) with an optional ASC or DESC: the columns as written, and
// in `descending` each one's direction. Empty when a term is anything else.
QStringList plainColumns(QStringView order, std::vector<bool> &descending);

// The table a changing statement writes (INSERT [OR …] INTO t, REPLACE INTO t, UPDATE
// [OR …] t, DELETE FROM t), lower-cased without quotes; empty for any other statement.
QString writtenTable(QStringView sql);

// The tables a statement reads (after FROM and JOIN, and the further ones of a FROM list
// separated by commas, at any depth), lower-cased without quotes. A table-valued function
// (a name followed by a bracket) is not a table.
QStringList tablesRead(QStringView sql);

} // namespace SqlText
