#pragma once
#include "data/Sql.h"
#include <QString>

// Literals for the tests' own fixture statements (rows written to set a scene), never for a
// value the program takes from a user: the program binds every value.
namespace Sql {
inline QString q(const QString &value)
{
    QString s = value;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}
inline QString likeAny(const QString &value)
{
    QString s = value;
    s.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("like '%") + s + QStringLiteral("%'");
}
} // namespace Sql
