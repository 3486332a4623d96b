#pragma once
#include <QString>
#include <QStringList>

// Composing statement text. Values never go into the text: they are bound as parameters
// (Statement::bind, Query::values). The text holds only what the program owns: its tables
// and columns, and its own constant words.
namespace Sql {
// The escape sign of every "contains" pattern: the statement says `LIKE ? ESCAPE '!'`.
inline constexpr char16_t LikeEscape = u'!';
// "column LIKE ? ESCAPE '!'", for a pattern made by contains() or startsWith().
QString like(const QString &column);
// The pattern that finds the text anywhere in a value: "%text%", with the text's own
// %, _ and ! escaped so that they match themselves.
QString contains(const QString &text);
// The same for a value that starts with the text: "text%".
QString startsWith(const QString &text);
// A name the program owns (a table or a result column) as a quoted identifier.
QString name(const QString &identifier);
// Older statement forms mapped to what the engine understands
// ("delete * from" -> "delete from").
QString translate(const QString &sql);
} // namespace Sql
