#pragma once
#include "data/Query.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The condition lines of a query dialog: the first starts with "where", the others with
// "and", each on its own line. Every typed value is a bound parameter ("?") whose value
// comes in values(), in order; a "contains" search matches %, _ and ! as themselves.
//
//     Conditions c;
//     c.like(u"txm"_s, codeEdit->text())         // "where txm LIKE ? ESCAPE '!'" (blank matches all)
//      .likeIfAny(u"bz"_s, remarkEdit->text())   // left out when blank
//      .dateRange(u"rq"_s, from, to)             // "and rq>=?", "and rq<=?"
//      .raw(u"kcsl>0"_s);
//     ds->reopen(c.query({u"SELECT * FROM sp"_s}, {u"order by id"_s}));
class Conditions {
public:
    Conditions &like(const QString &column, const QString &text);
    Conditions &likeIfAny(const QString &column, const QString &text);
    Conditions &equals(const QString &column, const QString &value);
    Conditions &equalsIfAny(const QString &column, const QString &value);
    Conditions &dateFrom(const QString &column, const QDate &d);
    Conditions &dateTo(const QString &column, const QDate &d);
    Conditions &dateRange(const QString &column, const QDate &from, const QDate &to);
    // A condition written by the caller, with the values of its own parameters (if any).
    Conditions &raw(const QString &condition, const QVariantList &values = {});

    bool isEmpty() const { return m_lines.isEmpty(); }
    QStringList lines() const { return m_lines; }
    QVariantList values() const { return m_values; }
    // The whole statement: its head, these conditions, its tail (ordering…).
    Query query(const QStringList &head, const QStringList &tail = {}) const;

    static QString date(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

private:
    QStringList m_lines;
    QVariantList m_values;
};
