#pragma once
#include <QString>
#include <QStringList>

class Decimal;

// Composing statement text. Every typed value goes through q() (or esc() inside a
// literal the caller writes itself), so a quote in a name can never end a literal.
namespace Sql {
// The value as a quoted literal: O'Brien -> 'O''Brien'.
QString q(const QString &value);
// The value with its quotes doubled, for splicing between quotes already in the text.
QString esc(const QString &value);
// "like '%text%'" with the text escaped.
QString likeAny(const QString &value);
// A number literal (no quotes), as the engine reads it back.
QString num(const Decimal &value);
// Older statement forms mapped to what the engine understands
// ("delete * from" -> "delete from").
QString translate(const QString &sql);
} // namespace Sql
