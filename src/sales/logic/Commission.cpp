#include "Commission.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include <QHash>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
// Text as the engine orders it: its UTF-8 bytes, one by one, then the shorter first.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.data(), b.data(), size_t(n)) : 0;
    return c != 0 ? c : a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// A goods key: txm, ppgg, dw.
struct Key {
    QByteArray part[3];
    void take(const Statement &st)
    {
        for (int i = 0; i < 3; ++i)
            part[i] = st.bytes(i).toByteArray();
    }
};

// The key of the current row (columns 0-2) against a key held.
int compareKey(const Statement &st, const Key &k)
{
    for (int i = 0; i < 3; ++i)
        if (const int c = compareBytes(st.bytes(i), k.part[i]))
            return c;
    return 0;
}

// A part of it null: the key matches no other.
bool hasNull(const Statement &st) { return st.isNull(0) || st.isNull(1) || st.isNull(2); }

// A sum of products of two four-decimal values, rounded to four decimals (half away from
// zero, as a stored sum is read).
Decimal rounded(__int128 eightDecimals)
{
    __int128 q = eightDecimals / Decimal::Scale;
    const __int128 r = eightDecimals % Decimal::Scale;
    if (2 * r >= Decimal::Scale)
        ++q;
    else if (2 * r <= -Decimal::Scale)
        --q;
    if (q > INT64_MAX || q < INT64_MIN)
        Decimal::throwOutOfRange();
    return Decimal::fromRaw(int64_t(q));
}

// A number as the engine reads it back as REAL ("10.0", not the whole number "10").
QString realLiteral(const Decimal &d)
{
    const QString t = d.toString();
    return t.contains(u'.') ? t : t + u".0"_s;
}
} // namespace

namespace Commission {
std::vector<Row> compute(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    // A blank box: every handler there is, without a pattern match on each sale. The
    // values are bound, so each form of the statement is prepared once for the run.
    QString where = u"where jsr "_s + (employee.isEmpty() ? u"is not null"_s : u"like ?"_s);
    if (dated)
        where += u" and rq>=? and rq<=?"_s;
    // Over the whole history the sales come in the order of the goods key index that holds
    // these columns; over a period, those of its dates are sorted.
    Statement sales(c, u"select txm,ppgg,dw,jsr,sl,je from xsfx "_s + where + u" order by txm,ppgg,dw"_s);
    int bound = 0;
    if (!employee.isEmpty())
        sales.bind(++bound, u'%' + employee + u'%');
    if (dated) {
        sales.bind(++bound, from.toString(u"yyyy-MM-dd"_s));
        sales.bind(++bound, to.toString(u"yyyy-MM-dd"_s));
    }
    // Each key's rows come in the order of their ids: the first is the one that counts.
    Statement goods(c, u"select txm,ppgg,dw,slt,jet from sp order by txm,ppgg,dw,id"_s);

    // The goods row met last: the first of its key (by id), as each key's later rows are
    // passed over on the way to a greater key.
    Key goodsKey;
    bool goodsAt = false;   // false once the goods are all read
    Decimal slt, jet;
    auto nextGoods = [&] {
        while ((goodsAt = goods.next()))
            if (!hasNull(goods))
                return;
    };
    nextGoods();

    struct Sums {
        QByteArray name;
        __int128 quantity = 0, amount = 0;   // eight decimals
    };
    std::vector<Sums> handlers;
    QHash<QByteArray, size_t> index;
    size_t last = 0;

    Key key;               // of the sales row before
    bool keyRead = false;
    bool priced = false;   // that key has a goods row: slt and jet are its factors
    while (sales.next()) {
        if (hasNull(sales))
            continue;
        if (!keyRead || compareKey(sales, key) != 0) {
            key.take(sales);
            keyRead = true;
            while (goodsAt && compareKey(goods, key) < 0)
                nextGoods();
            priced = goodsAt && compareKey(goods, key) == 0;
            if (priced) {
                slt = goods.dec(3);
                jet = goods.dec(4);
            }
        }
        if (!priced)
            continue;
        const QByteArrayView jsr = sales.bytes(3);
        if (handlers.empty() || handlers[last].name != jsr) {
            const QByteArray name = jsr.toByteArray();
            auto it = index.constFind(name);
            if (it == index.cend()) {
                it = index.insert(name, handlers.size());
                handlers.push_back({name});
            }
            last = *it;
        }
        Sums &h = handlers[last];
        h.quantity += __int128(sales.dec(4).raw()) * slt.raw();
        h.amount += __int128(sales.dec(5).raw()) * jet.raw();
    }

    std::sort(handlers.begin(), handlers.end(),
              [](const Sums &a, const Sums &b) { return compareBytes(a.name, b.name) < 0; });
    std::vector<Row> rows;
    rows.reserve(handlers.size());
    for (const Sums &h : handlers)
        rows.push_back({QString::fromUtf8(h.name), rounded(h.quantity), rounded(h.amount), rounded(h.quantity + h.amount)});
    return rows;
}

QStringList statement(const std::vector<Row> &rows)
{
    QStringList values;
    for (const Row &r : rows)
        values << u"(%1,%2,%3,%4)"_s.arg(Sql::q(r.yuangong), realLiteral(r.sltc), realLiteral(r.jetc), realLiteral(r.ztc));
    // No handler: the same columns, no row.
    const bool none = values.isEmpty();
    if (none)
        values << u"('',0.0,0.0,0.0)"_s;
    QStringList lines{u"with v(yuangong,sltc,jetc,ztc) as (values"_s};
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << values[i] + (i + 1 < values.size() ? u","_s : QString());
    lines << (none ? u") select * from v where 1=0"_s : u") select * from v order by yuangong"_s);
    return lines;
}

QStringList statement(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    return statement(compute(c, employee, dated, from, to));
}
} // namespace Commission
