#pragma once
#include "data/Query.h"
#include "util/Decimal.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The figures the statistics charts draw: the amount per day over the dates of the run
// (per month when they span more than 62 days) and the ten largest groups of its grouping.
// They come from grouped statements on the detail rows (never from a list's rows), whose
// independent parts are read at once on two cores (ParallelRead).
namespace ChartFigures {
inline constexpr int TopGroups = 10;
inline constexpr int LongestByDay = 62;

struct Bar {
    QString label;    // "2026-03-01", "2026-03", or the group: a goods name, a card, a name
    QString detail;   // a goods group's code and unit; empty otherwise
    Decimal amount;
};

struct Figures {
    bool monthly = false;
    // Every day (month) from the first to the last of the range in order, 0 where nothing
    // was counted; the range is the run's dates, or the first and last day found.
    QList<Bar> periods;
    // The largest amounts first, at most TopGroups.
    QList<Bar> groups;
    bool isEmpty() const { return periods.isEmpty() && groups.isEmpty(); }
};

// What a chart over detail rows (sales, purchases) counts.
struct Lines {
    QString table;                                 // "xsfx", "cgfx"
    QString amount = QStringLiteral("je");         // the summed column
    QString group;                                 // "hybm", "ghs", "jsr"; empty: per goods key
};

// The grouped statements, under the conditions ("where …", "and …" lines of the statistics
// run), read at once: rows (kind, day, group columns ×3, amount) of kind "d" per day, and
// "g" for the largest groups (the goods: code, name, unit); for the handler, one statement
// of kind "r" per day and handler.
QList<Query> statements(const Lines &lines, const Query &conditions);
// Runs it and shapes the figures (days, or months past LongestByDay days).
Figures read(Connection &c, const Lines &lines, const Query &conditions, bool dated, const QDate &from,
             const QDate &to);

// The commission chart: the commission per day, and the handlers who earned most, for the
// handlers matching the employee text within the dates, from the commission table's own
// pass (Commission::computeByDay): the same sums, each period's exact.
Figures commission(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to);

// The shaping: the days of the rows ('d') filled out over the range and folded into months
// when it is longer than LongestByDay days; the groups largest first, cut at TopGroups.
Figures shape(const QList<Bar> &days, QList<Bar> groups, bool dated, const QDate &from, const QDate &to);
} // namespace ChartFigures
