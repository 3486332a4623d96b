/*
 * Builds the where-part of a query one condition at a time. Every adder ends in raw, which appends
 * the line and its parameter values together, so the values stay in the same order as the "?"
 * marks. query then joins the head, these lines and the tail.
 */
#include "Conditions.h"
#include "data/Sql.h"

using namespace Qt::StringLiterals;

Conditions &Conditions::raw(const QString &condition, const QVariantList &values)
{
    // Only the first line gets "where". For example, equals then dateFrom give "where a=?" and
    // "and rq>=?", with values [value, the date as yyyy-MM-dd].
    m_lines << (m_lines.isEmpty() ? u"where "_s : u"and "_s) + condition;
    m_values << values;
    return *this;
}

Conditions &Conditions::like(const QString &column, const QString &text)
{
    return raw(Sql::like(column), {Sql::contains(text)});
}

Conditions &Conditions::likeIfAny(const QString &column, const QString &text)
{
    // A blank or whitespace-only text adds neither a line nor a value.
    return text.trimmed().isEmpty() ? *this : like(column, text);
}

Conditions &Conditions::equals(const QString &column, const QString &value) { return raw(column + u"=?"_s, {value}); }

Conditions &Conditions::equalsIfAny(const QString &column, const QString &value)
{
    return value.trimmed().isEmpty() ? *this : equals(column, value);
}

Conditions &Conditions::dateFrom(const QString &column, const QDate &d) { return raw(column + u">=?"_s, {date(d)}); }
Conditions &Conditions::dateTo(const QString &column, const QDate &d) { return raw(column + u"<=?"_s, {date(d)}); }

Conditions &Conditions::dateRange(const QString &column, const QDate &from, const QDate &to)
{
    return dateFrom(column, from).dateTo(column, to);
}

Query Conditions::query(const QStringList &head, const QStringList &tail) const
{
    return Query(head + m_lines + tail, m_values);
}
