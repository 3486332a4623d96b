#include "Commission.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include <QHash>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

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

// A number as the engine reads it back as REAL ("10.0", not the whole number "10").
QString realLiteral(const Decimal &d)
{
    const QString t = d.toString();
    return t.contains(u'.') ? t : t + u".0"_s;
}

// A goods key as one string (each part after its length), to look the factors up by.
void keyText(const Statement &st, std::string &out)
{
    out.clear();
    for (int i = 0; i < 3; ++i) {
        const QByteArrayView b = st.bytes(i);
        const quint32 n = quint32(b.size());
        out.append(reinterpret_cast<const char *>(&n), sizeof n);
        out.append(b.data(), size_t(b.size()));
    }
}

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Sums {
    QByteArray name;
    __int128 quantity = 0, amount = 0;   // eight decimals
};

struct Pass {
    std::vector<Sums> handlers;   // in the order met
    std::vector<Commission::Day> days;
};

// Reads the sales of the run and the goods once each, and sums every priced sale's
// commission per handler (and per day when byDay).
//
// Without the days, the sales come in goods-key order (over the whole history in the order
// of the goods key index that holds the columns read; over a period, those of its dates
// sorted) and meet the goods, read in the same order, as the two are walked together.
// With the days, the sales come by date from the date index (it holds every column read,
// the key too, and needs no sort); the goods are then read first into a table by key.
Pass pass(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to, bool byDay)
{
    // A blank box: every handler there is, without a pattern match on each sale. The
    // values are bound, so each form of the statement is prepared once for the run.
    QString where = u"where jsr "_s + (employee.isEmpty() ? u"is not null"_s : u"like ?"_s);
    if (dated)
        where += u" and rq>=? and rq<=?"_s;
    Statement sales(c, byDay ? u"select txm,ppgg,dw,jsr,sl,je,rq from xsfx "_s + where + u" order by rq,jsr"_s
                             : u"select txm,ppgg,dw,jsr,sl,je from xsfx "_s + where + u" order by txm,ppgg,dw"_s);
    int bound = 0;
    if (!employee.isEmpty())
        sales.bind(++bound, u'%' + employee + u'%');
    if (dated) {
        sales.bind(++bound, from.toString(u"yyyy-MM-dd"_s));
        sales.bind(++bound, to.toString(u"yyyy-MM-dd"_s));
    }
    // Each key's rows come in the order of their ids: the first is the one that counts.
    Statement goods(c, u"select txm,ppgg,dw,slt,jet from sp order by txm,ppgg,dw,id"_s);
    Decimal slt, jet;   // the factors of the current sale's key

    // Walked together: the goods row met last is the first of its key (by id), as each
    // key's later rows are passed over on the way to a greater key.
    bool goodsAt = false;   // false once the goods are all read
    auto nextGoods = [&] {
        while ((goodsAt = goods.next()))
            if (!hasNull(goods))
                return;
    };
    // By date: the factors of each key's first row.
    std::unordered_map<std::string, std::pair<Decimal, Decimal>, TextHash, std::equal_to<>> factors;
    std::string text;
    if (byDay) {
        while (goods.next())
            if (!hasNull(goods)) {
                keyText(goods, text);
                factors.try_emplace(text, goods.dec(3), goods.dec(4));
            }
    } else {
        nextGoods();
    }
    // The factors of the key of the current sale (Key: the same key, held): false when no
    // goods row has it.
    auto price = [&](const Key &key) {
        if (byDay) {
            const auto it = factors.find(std::string_view(text));
            if (it == factors.end())
                return false;
            std::tie(slt, jet) = it->second;
            return true;
        }
        while (goodsAt && compareKey(goods, key) < 0)
            nextGoods();
        if (!goodsAt || compareKey(goods, key) != 0)
            return false;
        slt = goods.dec(3);
        jet = goods.dec(4);
        return true;
    };

    Pass out;
    QHash<QByteArray, size_t> index;
    size_t last = 0;
    QByteArray dayText;       // the date of the sale counted before
    bool dayValid = false;    // it is a date: out.days.back() is its day

    Key key;               // of the sales row before (by date: lastText)
    std::string lastText;
    bool keyRead = false;
    bool priced = false;   // that key has a goods row: slt and jet are its factors
    while (sales.next()) {
        if (hasNull(sales))
            continue;
        if (byDay) {
            keyText(sales, text);
            if (!keyRead || text != lastText) {
                lastText = text;
                keyRead = true;
                priced = price(key);
            }
        } else if (!keyRead || compareKey(sales, key) != 0) {
            key.take(sales);
            keyRead = true;
            priced = price(key);
        }
        if (!priced)
            continue;
        const QByteArrayView jsr = sales.bytes(3);
        if (out.handlers.empty() || out.handlers[last].name != jsr) {
            const QByteArray name = jsr.toByteArray();
            auto it = index.constFind(name);
            if (it == index.cend()) {
                it = index.insert(name, out.handlers.size());
                out.handlers.push_back({name});
            }
            last = *it;
        }
        Sums &h = out.handlers[last];
        const __int128 quantity = __int128(sales.dec(4).raw()) * slt.raw();
        const __int128 amount = __int128(sales.dec(5).raw()) * jet.raw();
        h.quantity += quantity;
        h.amount += amount;
        if (!byDay)
            continue;
        if (const QByteArrayView rq = sales.bytes(6); dayText != rq) {
            dayText = rq.toByteArray();
            const QDate d = QDate::fromString(QString::fromUtf8(dayText), u"yyyy-MM-dd"_s);
            dayValid = d.isValid();
            if (dayValid)
                out.days.push_back({d});
        }
        if (dayValid)
            out.days.back().sum += quantity + amount;
    }
    return out;
}

Commission::Row row(const Sums &h)
{
    using Commission::rounded;
    return {QString::fromUtf8(h.name), rounded(h.quantity), rounded(h.amount), rounded(h.quantity + h.amount)};
}
} // namespace

namespace Commission {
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

std::vector<Row> compute(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    std::vector<Sums> handlers = pass(c, employee, dated, from, to, false).handlers;
    std::sort(handlers.begin(), handlers.end(),
              [](const Sums &a, const Sums &b) { return compareBytes(a.name, b.name) < 0; });
    std::vector<Row> rows;
    rows.reserve(handlers.size());
    for (const Sums &h : handlers)
        rows.push_back(row(h));
    return rows;
}

ByDay computeByDay(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    Pass p = pass(c, employee, dated, from, to, true);
    ByDay out;
    out.rows.reserve(p.handlers.size());
    for (const Sums &h : p.handlers)
        out.rows.push_back(row(h));
    out.days = std::move(p.days);
    return out;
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
