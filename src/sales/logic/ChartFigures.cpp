#include "ChartFigures.h"
#include "Commission.h"
#include "data/Connection.h"
#include "data/Sql.h"
#include "data/Dataset.h"
#include "data/ParallelRead.h"
#include <QHash>
#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ChartFigures {
namespace {
QString day(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }

// Reads the rows of a chart's statements (kind, day, three group columns, amount): "d" a
// day's total, "g" a group's total, "r" the total of a day and a group, folded into both.
// A goods group is named by its name (the second column), its code and unit beside it.
Figures run(Connection &c, const QList<Query> &parts, bool dated, const QDate &from, const QDate &to, bool goods)
{
    QList<Bar> days;
    QHash<QString, Bar> groups;
    QStringList order;   // the groups as they came, for ties
    for (const QVariantList &r : ParallelRead::rows(c, parts)) {
        const QString kind = Dataset::toText(r.value(0));
        const Decimal amount = Dataset::toDecimal(r.value(5));
        if (kind != u"g"_s)
            days << Bar{Dataset::toText(r.value(1)), QString(), amount};
        if (kind == u"d"_s)
            continue;
        const QString g1 = Dataset::toText(r.value(2)), g2 = Dataset::toText(r.value(3)), g3 = Dataset::toText(r.value(4));
        const Bar b = goods ? Bar{g2, (g1 + u' ' + g3).trimmed(), amount} : Bar{g1, QString(), amount};
        const QString key = b.label + QChar(1) + b.detail;
        auto it = groups.find(key);
        if (it == groups.end()) {
            groups.insert(key, b);
            order << key;
        } else {
            it->amount += amount;
        }
    }
    QList<Bar> list;
    for (const QString &k : std::as_const(order))
        list << groups.value(k);
    return shape(days, list, dated, from, to);
}
} // namespace

QList<Query> statements(const Lines &l, const Query &conditions)
{
    // The handler follows the date in the detail rows' index: one pass per day and handler.
    if (l.group == u"jsr"_s) {
        Query one(u"select 'r' as k,rq as d,jsr as g1,'' as g2,'' as g3,sum(%1) as amount from %2"_s.arg(
            l.amount, l.table));
        one << conditions;
        one.add(u"group by rq,jsr"_s);
        return {one};
    }
    // Any other grouping: two scans, each in the order of an index of its own, read at
    // once: the days, and the largest groups.
    const bool goods = l.group.isEmpty();
    const QString key = goods ? u"txm,ppgg,dw"_s : l.group;
    Query days(u"select 'd' as k,rq as d,'' as g1,'' as g2,'' as g3,sum(%1) as amount from %2"_s.arg(l.amount, l.table));
    days << conditions;
    days.add(u"group by rq"_s);
    Query top(goods ? u"select 'g' as k,'' as d,txm as g1,ppgg as g2,dw as g3,amount from"_s
                    : u"select 'g' as k,'' as d,%1 as g1,'' as g2,'' as g3,amount from"_s.arg(l.group));
    top.add(u"(select %1,sum(%2) as amount from %3"_s.arg(key, l.amount, l.table));
    top << conditions;
    top.add(u"group by %1 order by amount desc limit %2) t"_s.arg(key).arg(TopGroups));
    return {days, top};
}

Figures read(Connection &c, const Lines &lines, const Query &conditions, bool dated, const QDate &from,
             const QDate &to)
{
    return run(c, statements(lines, conditions), dated, from, to, lines.group.isEmpty());
}

Figures commission(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    const Commission::ByDay pass = Commission::computeByDay(c, employee, dated, from, to);
    QList<Bar> handlers;
    for (const Commission::Row &r : pass.rows)
        handlers << Bar{r.yuangong, QString(), r.ztc};
    // Each period summed exactly and rounded once: a day, or past LongestByDay days a month,
    // which goes to the shaping as one bar on its first day counted (and an undated range
    // keeps its last day counted, at 0).
    QList<Bar> days;
    if (!pass.days.empty()) {
        const QDate first = dated ? from : pass.days.front().day, last = dated ? to : pass.days.back().day;
        const bool monthly = first.isValid() && last.isValid() && first.daysTo(last) + 1 > LongestByDay;
        for (size_t i = 0, j = 0; i < pass.days.size(); i = j) {
            const QDate d = pass.days[i].day;
            __int128 sum = 0;
            for (; j < pass.days.size() && (j == i || (monthly && pass.days[j].day.year() == d.year()
                                                                 && pass.days[j].day.month() == d.month()));
                 ++j)
                sum += pass.days[j].sum;
            days << Bar{day(d), QString(), Commission::rounded(sum)};
        }
        if (monthly && !dated)
            days << Bar{day(last), QString(), Decimal()};
    }
    return shape(days, handlers, dated, from, to);
}

Figures shape(const QList<Bar> &days, QList<Bar> groups, bool dated, const QDate &from, const QDate &to)
{
    Figures f;
    std::stable_sort(groups.begin(), groups.end(), [](const Bar &a, const Bar &b) { return b.amount < a.amount; });
    if (groups.size() > TopGroups)
        groups.resize(TopGroups);
    f.groups = groups;

    // The range: the run's dates, or the first and last day counted.
    QMap<QDate, Decimal> byDay;
    for (const Bar &b : days) {
        const QDate d = QDate::fromString(b.label, u"yyyy-MM-dd"_s);
        if (d.isValid())
            byDay[d] += b.amount;
    }
    QDate first = from, last = to;
    if (!dated) {
        if (byDay.isEmpty())
            return f;
        first = byDay.firstKey();
        last = byDay.lastKey();
    }
    if (!first.isValid() || !last.isValid() || last < first)
        return f;
    f.monthly = first.daysTo(last) + 1 > LongestByDay;
    if (!f.monthly) {
        for (QDate d = first; d <= last; d = d.addDays(1))
            f.periods << Bar{day(d), QString(), byDay.value(d)};
        return f;
    }
    QMap<QDate, Decimal> byMonth;
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
        byMonth[QDate(it.key().year(), it.key().month(), 1)] += it.value();
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        f.periods << Bar{m.toString(u"yyyy-MM"_s), QString(), byMonth.value(m)};
    return f;
}
} // namespace ChartFigures
