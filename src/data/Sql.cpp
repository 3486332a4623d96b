/*
 * Builds statement fragments: a LIKE test with '!' as its escape, the patterns that test matches
 * with their own %, _ and ! escaped, double-quoted identifiers, and a rewrite of the "delete *
 * from" form.
 */
#include "Sql.h"
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Sql {
namespace {
QString escaped(const QString &text)
{
    QString s;
    s.reserve(text.size() + 2);
    for (QChar c : text) {
        // Example: "50%_a!" becomes "50!%!_a!!".
        if (c == u'%' || c == u'_' || c == LikeEscape)
            s += LikeEscape;
        s += c;
    }
    return s;
}
} // namespace

QString like(const QString &column) { return column + u" LIKE ? ESCAPE '!'"_s; }

QString contains(const QString &text) { return u'%' + escaped(text) + u'%'; }

QString startsWith(const QString &text) { return escaped(text) + u'%'; }

QString name(const QString &identifier)
{
    QString s = identifier;
    s.replace(u'"', u"\"\""_s);
    return u'"' + s + u'"';
}

QString translate(const QString &sql)
{
    static const QRegularExpression deleteStar(u"^(\\s*delete)\\s*\\*\\s*(from\\b)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    // Text without a star cannot hold the "delete *" form, so it is returned as it is without
    // running the pattern.
    if (!sql.contains(u'*'))
        return sql;
    QString s = sql;
    s.replace(deleteStar, u"\\1 \\2"_s);
    return s;
}
} // namespace Sql
