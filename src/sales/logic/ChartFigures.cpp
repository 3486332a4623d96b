#include "ChartFigures.h"
#include "Commission.h"
#include "data/Connection.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ChartFigures {
namespace {
QString day(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }

// Reads the rows of a chart statement: kind, key, name, unit, amount.
Figures run(Connection &c, const QStringList &lines, bool dated, const QDate &from, const QDate &to, bool goods)
{
    Statement st(c, lines.join(u'\n'));
    QList<Bar> days, groups;
    while (st.next()) {
        const QString kind = st.text(0);
        if (kind == u"d"_s) {
            days << Bar{st.text(1), QString(), st.dec(4)};
        } else if (goods) {
            QString detail = st.text(1);
            if (!st.text(3).isEmpty())
                detail += u' ' + st.text(3);
            groups << Bar{st.text(2), detail.trimmed(), st.dec(4)};
        } else {
            groups << Bar{st.text(1), QString(), st.dec(4)};
        }
    }
    return shape(days, groups, dated, from, to);
}
} // namespace

QStringList statement(const Lines &l, const QStringList &conditions)
{
    const bool goods = l.group.isEmpty();
    const QString key = goods ? u"txm,ppgg,dw"_s : l.group;
    QStringList out{u"select 'd' as k,rq as g1,'' as g2,'' as g3,sum(%1) as amount from %2"_s.arg(l.amount, l.table)};
    out += conditions;
    out << u"group by rq"_s << u"union all"_s;
    out << (goods ? u"select 'g',txm,ppgg,dw,amount from"_s : u"select 'g',%1,'','',amount from"_s.arg(l.group));
    out << u"(select %1,sum(%2) as amount from %3"_s.arg(key, l.amount, l.table);
    out += conditions;
    out << u"group by %1 order by amount desc limit %2) t"_s.arg(key).arg(TopGroups);
    return out;
}

Figures read(Connection &c, const Lines &lines, const QStringList &conditions, bool dated, const QDate &from,
             const QDate &to)
{
    return run(c, statement(lines, conditions), dated, from, to, lines.group.isEmpty());
}

QStringList commissionStatement(const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    // Each day's sales per goods key, priced as the commission table prices them: against
    // the key's first goods row (none before it by id), a blank factor counting as 0.
    QStringList where{u"where jsr "_s + (employee.isEmpty() ? u"is not null"_s : Sql::likeAny(employee))};
    if (dated) {
        where << u"and rq>="_s + Sql::q(day(from));
        where << u"and rq<="_s + Sql::q(day(to));
    }
    QStringList out{u"select 'd' as k,s.rq as g1,'' as g2,'' as g3,"_s,
                    u"sum(s.sl*coalesce(sp.slt,0)+s.je*coalesce(sp.jet,0)) as amount"_s,
                    u"from (select rq,txm,ppgg,dw,sum(sl) as sl,sum(je) as je from xsfx"_s};
    out += where;
    out << u"group by rq,txm,ppgg,dw) s"_s
        << u"join sp on sp.txm=s.txm and sp.ppgg=s.ppgg and sp.dw=s.dw"_s
        << u"and not exists (select 1 from sp o where o.txm=sp.txm and o.ppgg=sp.ppgg and o.dw=sp.dw and o.id<sp.id)"_s
        << u"group by s.rq"_s << u"union all"_s
        << u"select 'g',yuangong,'','',ztc from ("_s;
    out += Commission::statement(employee, dated, from, to);
    out << u") c"_s;
    return out;
}

Figures commission(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    return run(c, commissionStatement(employee, dated, from, to), dated, from, to, false);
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
