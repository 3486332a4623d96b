#include "Sql.h"
#include "util/Decimal.h"
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Sql {
QString esc(const QString &value)
{
    QString s = value;
    s.replace(u'\'', u"''"_s);
    return s;
}

QString q(const QString &value) { return u'\'' + esc(value) + u'\''; }

QString likeAny(const QString &value) { return u"like '%"_s + esc(value) + u"%'"_s; }

QString num(const Decimal &value) { return value.toString(); }

QString translate(const QString &sql)
{
    static const QRegularExpression deleteStar(u"^(\\s*delete)\\s*\\*\\s*(from\\b)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(u'*'))
        return sql;
    QString s = sql;
    s.replace(deleteStar, u"\\1 \\2"_s);
    return s;
}
} // namespace Sql
