#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// The condition lines of a query dialog: the first starts with "where", the others with
// "and", each on its own line. Every typed value goes through Sql quoting.
//
//     Conditions c;
//     c.like(u"txm"_s, Edit1->text())            // "where txm like '%…%'" (blank matches all)
//      .likeIfAny(u"bz"_s, Edit4->text())        // left out when blank
//      .dateRange(u"rq"_s, from, to)             // "and rq>='yyyy-mm-dd'", "and rq<='…'"
//      .raw(u"kcsl>0"_s);
//     ds->reopen(QStringList{u"SELECT * FROM sp"_s} + c.lines() + QStringList{u"order by id"_s});
class Conditions {
public:
    Conditions &like(const QString &column, const QString &text);
    Conditions &likeIfAny(const QString &column, const QString &text);
    Conditions &equals(const QString &column, const QString &value);
    Conditions &equalsIfAny(const QString &column, const QString &value);
    Conditions &dateFrom(const QString &column, const QDate &d);
    Conditions &dateTo(const QString &column, const QDate &d);
    Conditions &dateRange(const QString &column, const QDate &from, const QDate &to);
    // A condition written by the caller (no typed text in it).
    Conditions &raw(const QString &condition);

    bool isEmpty() const { return m_lines.isEmpty(); }
    QStringList lines() const { return m_lines; }

    static QString date(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

private:
    QStringList m_lines;
};
