#include "Conditions.h"
#include "data/Sql.h"

using namespace Qt::StringLiterals;

Conditions &Conditions::raw(const QString &condition)
{
    m_lines << (m_lines.isEmpty() ? u"where "_s : u"and "_s) + condition;
    return *this;
}

Conditions &Conditions::like(const QString &column, const QString &text)
{
    return raw(column + u' ' + Sql::likeAny(text));
}

Conditions &Conditions::likeIfAny(const QString &column, const QString &text)
{
    return text.trimmed().isEmpty() ? *this : like(column, text);
}

Conditions &Conditions::equals(const QString &column, const QString &value)
{
    return raw(column + u'=' + Sql::q(value));
}

Conditions &Conditions::equalsIfAny(const QString &column, const QString &value)
{
    return value.trimmed().isEmpty() ? *this : equals(column, value);
}

Conditions &Conditions::dateFrom(const QString &column, const QDate &d) { return raw(column + u">="_s + Sql::q(date(d))); }
Conditions &Conditions::dateTo(const QString &column, const QDate &d) { return raw(column + u"<="_s + Sql::q(date(d))); }

Conditions &Conditions::dateRange(const QString &column, const QDate &from, const QDate &to)
{
    return dateFrom(column, from).dateTo(column, to);
}
