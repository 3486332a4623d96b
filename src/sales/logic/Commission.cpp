#include "Commission.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include <QHash>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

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

// A goods key as one string (each part after its length), to look the factors up by,
// added to the end of out.
void keyText(const Statement &st, std::string &out)
{
    for (int i = 0; i < 3; ++i) {
        const QByteArrayView b = st.bytes(i);
        const quint32 n = quint32(b.size());
        out.append(reinterpret_cast<const char *>(&n), sizeof n);
        out.append(b.data(), size_t(b.size()));
    }
}

// The factors of each goods key's first row, found by the key's text: one flat table of
// open addressing, without an allocation per goods row, each slot holding the factors
// beside the hash (a look-up reads its slot and the key's text, no more).
class Factors {
public:
    // The key's first row: a key already there keeps its factors. The key is not empty.
    void add(std::string_view key, const Decimal &slt, const Decimal &jet)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const size_t h = hash(key);
        size_t i = h & (m_slots.size() - 1);
        for (; m_slots[i].size != 0; i = (i + 1) & (m_slots.size() - 1))
            if (matches(m_slots[i], h, key))
                return;
        m_slots[i] = {h, quint32(m_text.size()), quint32(key.size()), slt, jet};
        m_text.append(key);
        ++m_count;
    }
    static size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    // Fetching into the cache, ahead of a look-up: the key's first slot, then (that slot at
    // hand) the text of the key it holds.
    void prefetchSlot(size_t h) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[h & (m_slots.size() - 1)]);
    }
    void prefetchText(size_t h) const
    {
        if (!m_slots.empty())
            if (const Slot &s = m_slots[h & (m_slots.size() - 1)]; s.size != 0)
                __builtin_prefetch(m_text.data() + s.offset);
    }
    // The factors of the key (of hash h) into slt and jet; false when no goods row has it.
    bool find(std::string_view key, size_t h, Decimal &slt, Decimal &jet) const
    {
        if (m_slots.empty())
            return false;
        for (size_t i = h & (m_slots.size() - 1); m_slots[i].size != 0; i = (i + 1) & (m_slots.size() - 1))
            if (matches(m_slots[i], h, key)) {
                slt = m_slots[i].slt;
                jet = m_slots[i].jet;
                return true;
            }
        return false;
    }

private:
    struct Slot {
        size_t hash = 0;
        quint32 offset = 0, size = 0;   // of its key in m_text; size 0: an empty slot
        Decimal slt, jet;
    };
    bool matches(const Slot &s, size_t h, std::string_view key) const
    {
        return s.hash == h && s.size == key.size() && std::memcmp(m_text.data() + s.offset, key.data(), key.size()) == 0;
    }
    void grow()
    {
        std::vector<Slot> table(std::max<size_t>(1024, m_slots.size() * 2));
        for (const Slot &s : m_slots)
            if (s.size != 0) {
                size_t i = s.hash & (table.size() - 1);
                while (table[i].size != 0)
                    i = (i + 1) & (table.size() - 1);
                table[i] = s;
            }
        m_slots = std::move(table);
    }

    std::string m_text;
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

struct Sums {
    QByteArray name;
    __int128 quantity = 0, amount = 0;   // eight decimals
};

struct Pass {
    std::vector<Sums> handlers;   // in the order met
    std::vector<Commission::Day> days;
};

// The commissions summed as the sales are met: per handler, and by date when byDay.
class Tally {
public:
    explicit Tally(bool byDay) : m_byDay(byDay) {}

    // A priced sale (its key's factors slt and jet): its commission to its handler, and by
    // date to its day.
    void count(QByteArrayView jsr, const Decimal &sl, const Decimal &je, QByteArrayView rq, const Decimal &slt,
               const Decimal &jet)
    {
        if (m_out.handlers.empty() || m_out.handlers[m_last].name != jsr) {
            const QByteArray name = jsr.toByteArray();
            auto it = m_index.constFind(name);
            if (it == m_index.cend()) {
                it = m_index.insert(name, m_out.handlers.size());
                m_out.handlers.push_back({name});
            }
            m_last = *it;
        }
        Sums &h = m_out.handlers[m_last];
        const __int128 quantity = __int128(sl.raw()) * slt.raw();
        const __int128 amount = __int128(je.raw()) * jet.raw();
        h.quantity += quantity;
        h.amount += amount;
        if (!m_byDay)
            return;
        if (m_dayText != rq) {
            m_dayText = rq.toByteArray();
            const QDate d = QDate::fromString(QString::fromUtf8(m_dayText), u"yyyy-MM-dd"_s);
            m_dayValid = d.isValid();
            if (m_dayValid)
                m_out.days.push_back({d});
        }
        if (m_dayValid)
            m_out.days.back().sum += quantity + amount;
    }

    Pass take() { return std::move(m_out); }

private:
    bool m_byDay;
    Pass m_out;
    QHash<QByteArray, size_t> m_index;
    size_t m_last = 0;
    QByteArray m_dayText;       // the date of the sale counted before
    bool m_dayValid = false;    // it is a date: m_out.days.back() is its day
};

// Sales and goods both in goods-key order, walked together: the goods row met last is the
// first of its key (by id), as each key's later rows are passed over on the way to a
// greater key.
void walkByKey(Statement &sales, Statement &goods, Tally &tally)
{
    bool goodsAt = false;   // false once the goods are all read
    auto nextGoods = [&] {
        while ((goodsAt = goods.next()))
            if (!hasNull(goods))
                return;
    };
    nextGoods();
    Decimal slt, jet;      // the factors of the current sale's key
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
        if (priced)
            tally.count(sales.bytes(3), sales.dec(4), sales.dec(5), {}, slt, jet);
    }
}

// Sales by date, goods first read into a table of each key's first row. The key changes
// from nearly every sale to the next, and each look-up would wait for memory: the sales
// are taken in batches, and the table's slots, then the keys' texts, fetched for the
// whole batch before they are compared.
void walkByDay(Statement &sales, Statement &goods, Tally &tally)
{
    Factors factors;
    std::string text;
    while (goods.next())
        if (!hasNull(goods)) {
            text.clear();
            keyText(goods, text);
            factors.add(text, goods.dec(3), goods.dec(4));
        }
    struct Sale {
        size_t hash;
        size_t key, jsr, rq;   // offsets in the batch's text: the key, then jsr, then rq
        size_t end;
        Decimal sl, je;
    };
    constexpr size_t BatchSize = 64;
    std::vector<Sale> batch;
    batch.reserve(BatchSize);
    std::string texts;
    Decimal slt, jet;
    auto flush = [&] {
        const std::string_view all(texts);
        for (const Sale &b : batch)
            factors.prefetchSlot(b.hash);
        for (const Sale &b : batch)
            factors.prefetchText(b.hash);
        for (const Sale &b : batch)
            if (factors.find(all.substr(b.key, b.jsr - b.key), b.hash, slt, jet))
                tally.count(QByteArrayView(all.data() + b.jsr, qsizetype(b.rq - b.jsr)), b.sl, b.je,
                            QByteArrayView(all.data() + b.rq, qsizetype(b.end - b.rq)), slt, jet);
        batch.clear();
        texts.clear();
    };
    while (sales.next()) {
        if (hasNull(sales))
            continue;
        Sale b;
        b.key = texts.size();
        keyText(sales, texts);
        b.jsr = texts.size();
        b.hash = Factors::hash(std::string_view(texts).substr(b.key, b.jsr - b.key));
        const QByteArrayView jsr = sales.bytes(3);
        texts.append(jsr.data(), size_t(jsr.size()));
        b.rq = texts.size();
        const QByteArrayView rq = sales.bytes(6);
        texts.append(rq.data(), size_t(rq.size()));
        b.end = texts.size();
        b.sl = sales.dec(4);
        b.je = sales.dec(5);
        batch.push_back(b);
        if (batch.size() == BatchSize)
            flush();
    }
    flush();
}

// Reads the sales of the run and the goods once each, and sums every priced sale's
// commission per handler (and per day when byDay).
//
// Without the days, the sales come in goods-key order (over the whole history in the order
// of the goods key index that holds the columns read; over a period, those of its dates
// sorted) and meet the goods, read in the same order. With the days, the sales come by
// date from the date index (it holds every column read, the key too, and needs no sort).
Pass pass(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to, bool byDay)
{
    // A blank box: every handler there is, without a pattern match on each sale. The
    // values are bound, so each form of the statement is prepared once for the run.
    // A typed "%" or "_" matches itself.
    QString where = u"where "_s + (employee.isEmpty() ? u"jsr is not null"_s : Sql::like(u"jsr"_s));
    if (dated)
        where += u" and rq>=? and rq<=?"_s;
    Statement sales(c, byDay ? u"select txm,ppgg,dw,jsr,sl,je,rq from xsfx "_s + where + u" order by rq,jsr"_s
                             : u"select txm,ppgg,dw,jsr,sl,je from xsfx "_s + where + u" order by txm,ppgg,dw"_s);
    int bound = 0;
    if (!employee.isEmpty())
        sales.bind(++bound, Sql::contains(employee));
    if (dated) {
        sales.bind(++bound, from.toString(u"yyyy-MM-dd"_s));
        sales.bind(++bound, to.toString(u"yyyy-MM-dd"_s));
    }
    // Each key's rows come in the order of their ids: the first is the one that counts.
    Statement goods(c, u"select txm,ppgg,dw,slt,jet from sp order by txm,ppgg,dw,id"_s);
    Tally tally(byDay);
    if (byDay)
        walkByDay(sales, goods, tally);
    else
        walkByKey(sales, goods, tally);
    return tally.take();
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

Query statement(const std::vector<Row> &rows)
{
    // The handlers' names are bound; the figures are the program's own numbers, written
    // as REAL literals so that the columns read as amounts on both engines.
    QStringList values;
    QVariantList names;
    for (const Row &r : rows) {
        values << u"(?,%1,%2,%3)"_s.arg(realLiteral(r.sltc), realLiteral(r.jetc), realLiteral(r.ztc));
        names << r.yuangong;
    }
    // No handler: the same columns, no row.
    const bool none = values.isEmpty();
    if (none)
        values << u"('',0.0,0.0,0.0)"_s;
    QStringList lines{u"with v(yuangong,sltc,jetc,ztc) as (values"_s};
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << values[i] + (i + 1 < values.size() ? u","_s : QString());
    lines << (none ? u") select * from v where 1=0"_s : u") select * from v order by yuangong"_s);
    return Query(lines, names);
}

Query statement(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    return statement(compute(c, employee, dated, from, to));
}
} // namespace Commission
