#include "KeySort.h"
#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <optional>
#include "data/Engine.h"

namespace KeySort {
namespace {
enum Kind : quint8 { Null = 0, Number = 1, Text = 2, Blob = 3 };

// One key value as read: its class in the engine's order, and the value.
struct Value {
    Kind kind = Null;
    bool integer = false;
    union {
        double real;
        qint64 whole;
        struct {
            quint32 at;
            quint32 len;
        } bytes;
    };
    Value() : whole(0) {}
};

int compare(const Value &a, const Value &b, const QByteArray &store)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case Number:
        if (a.integer && b.integer)
            return a.whole < b.whole ? -1 : a.whole > b.whole;
        else {
            const double x = a.integer ? double(a.whole) : a.real;
            const double y = b.integer ? double(b.whole) : b.real;
            return x < y ? -1 : x > y;
        }
    case Text:
    case Blob: {
        const int c = std::memcmp(store.constData() + a.bytes.at, store.constData() + b.bytes.at,
                                  std::min(a.bytes.len, b.bytes.len));
        if (c != 0)
            return c;
        return a.bytes.len < b.bytes.len ? -1 : a.bytes.len > b.bytes.len;
    }
    default:
        return 0;
    }
}

// A number as an unsigned code in the same order; 0 is left for null.
quint64 numberCode(const Value &v)
{
    double d = v.integer ? double(v.whole) : v.real;
    if (d == 0)
        d = 0;   // -0 sorts with 0
    const quint64 u = std::bit_cast<quint64>(d);
    return (u & 0x8000000000000000ull) ? ~u : u | 0x8000000000000000ull;
}

// The key value's class in the engine's order.
Kind kindOf(const EngineValue &e)
{
    switch (e.type) {
    case EngineValue::Integer:
    case EngineValue::Real: return Number;
    case EngineValue::Text: return Text;
    case EngineValue::Blob: return Blob;
    default: return Null;
    }
}

// Up to three keys, each all numbers or all texts (or blobs), with nulls: each row read
// straight into K unsigned codes in the key's order and its row id, compared as plain
// integers. A number's code is made as it is read; a text is kept until all are read and
// then given its rank among the column's distinct texts. Nothing of a row is kept twice,
// so the rows take 8 × (K + 1) bytes each while they are read and sorted.
// std::nullopt when a column mixes numbers, texts and blobs (read nothing more then).
// The rows of a coded sort in a block of their own: it grows as rows come beyond the
// expected ones, and once they are sorted their ids move to its front and the rest of the
// block is given back, so the ids never take a second block beside the rows.
template<typename Row>
class Rows {
public:
    explicit Rows(size_t expected) : m_capacity(std::max<size_t>(expected, 16))
    {
        m_rows = static_cast<Row *>(std::malloc(m_capacity * sizeof(Row)));
        if (!m_rows)
            throw std::bad_alloc();
    }
    ~Rows() { std::free(m_rows); }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    bool push(const Row &r)
    {
        if (m_size == m_capacity) {
            auto *grown = static_cast<Row *>(std::realloc(m_rows, m_capacity * 2 * sizeof(Row)));
            if (!grown)
                return false;
            m_rows = grown;
            m_capacity *= 2;
        }
        m_rows[m_size++] = r;
        return true;
    }
    Row *begin() { return m_rows; }
    Row *end() { return m_rows + m_size; }

    // The ids of the rows in their order, in the front of the block, the rest given back.
    template<typename IdOf>
    Ids takeIds(IdOf idOf)
    {
        // Id i goes where row i starts or before: rows not yet read are never overwritten.
        char *block = reinterpret_cast<char *>(m_rows);
        for (size_t i = 0; i < m_size; ++i) {
            const qint64 id = idOf(m_rows[i]);
            std::memcpy(block + i * sizeof(qint64), &id, sizeof id);
        }
        void *ids = std::realloc(m_rows, std::max<size_t>(m_size, 1) * sizeof(qint64));
        if (ids)
            m_rows = static_cast<Row *>(ids);
        const size_t n = std::exchange(m_size, 0);
        return Ids(reinterpret_cast<qint64 *>(std::exchange(m_rows, nullptr)), n);
    }

private:
    Row *m_rows = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

template<size_t K>
std::optional<Ids> codedRowids(EngineStatement &st, const std::vector<bool> &descending, bool &complete, size_t expected)
{
    using Row = std::array<quint64, K + 1>;
    Rows<Row> rows(expected);
    std::array<Kind, K> seen{};
    QByteArray store;                       // the texts and blobs
    std::vector<std::pair<quint32, quint32>> texts;   // each one's place in store; a text code is its index + 1
    std::array<EngineValue, K + 1> row;
    EngineStatement::Step step;
    while ((step = st.step()) == EngineStatement::Row) {
        st.values(0, int(K + 1), row.data());
        Row r;
        for (size_t k = 0; k < K; ++k) {
            const EngineValue &e = row[k + 1];
            const Kind kind = kindOf(e);
            if (kind != Null && seen[k] != Null && kind != seen[k])
                return std::nullopt;
            if (kind == Null) {
                r[k] = 0;
            } else if (kind == Number) {
                Value v;
                v.integer = e.type == EngineValue::Integer;
                if (v.integer)
                    v.whole = e.integer;
                else
                    v.real = e.real;
                r[k] = numberCode(v);
            } else {
                texts.push_back({quint32(store.size()), quint32(e.size)});
                store.append(e.bytes, e.size);
                r[k] = texts.size();
            }
            if (kind != Null)
                seen[k] = kind;
        }
        r[K] = quint64(row[0].integer) ^ 0x8000000000000000ull;
        if (!rows.push(r))
            throw std::bad_alloc();
    }
    complete = step == EngineStatement::Done;
    if (!complete)
        return Ids();

    // A text column: the rank of each text among the column's distinct ones.
    for (size_t k = 0; k < K; ++k) {
        if (seen[k] != Text && seen[k] != Blob)
            continue;
        auto textOf = [&](quint64 code) {
            const auto &[at, len] = texts[size_t(code - 1)];
            return QByteArrayView(store.constData() + at, qsizetype(len));
        };
        QHash<QByteArrayView, quint32> index;
        std::vector<QByteArrayView> distinct;
        for (Row &r : rows) {
            if (r[k] == 0)
                continue;
            const QByteArrayView text = textOf(r[k]);
            auto it = index.constFind(text);
            if (it == index.cend()) {
                it = index.insert(text, quint32(distinct.size()));
                distinct.push_back(text);
            }
            r[k] = *it + 1;   // for now the text's place among the distinct ones
        }
        std::vector<quint32> order(distinct.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](quint32 x, quint32 y) {
            const QByteArrayView a = distinct[x], b = distinct[y];
            const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
            return c != 0 ? c < 0 : a.size() < b.size();
        });
        std::vector<quint32> rank(distinct.size() + 1, 0);
        for (size_t i = 0; i < order.size(); ++i)
            rank[order[i] + 1] = quint32(i + 1);
        for (Row &r : rows)
            r[k] = rank[size_t(r[k])];
    }
    std::vector<std::pair<quint32, quint32>>().swap(texts);
    QByteArray().swap(store);
    for (size_t k = 0; k < K; ++k)
        if (descending[k])
            for (Row &r : rows)
                r[k] = ~r[k];
    std::sort(rows.begin(), rows.end());
    return rows.takeIds([](const Row &r) { return qint64(r[K] ^ 0x8000000000000000ull); });
}

// Any keys: every value read, and the rows' places sorted by comparing them.
std::vector<qint64> comparedRowids(EngineStatement &st, const std::vector<bool> &descending, bool &complete,
                                   size_t expected)
{
    const size_t keys = descending.size();
    std::vector<qint64> ids;
    std::vector<Value> values;   // the keys' values, row after row
    ids.reserve(expected);
    values.reserve(expected * keys);
    QByteArray store;            // the texts and blobs
    std::vector<EngineValue> row(keys + 1);
    EngineStatement::Step step;
    while ((step = st.step()) == EngineStatement::Row) {
        st.values(0, int(keys + 1), row.data());
        ids.push_back(row[0].integer);
        for (size_t k = 0; k < keys; ++k) {
            const EngineValue &e = row[k + 1];
            Value v;
            v.kind = kindOf(e);
            if (v.kind == Number) {
                v.integer = e.type == EngineValue::Integer;
                if (v.integer)
                    v.whole = e.integer;
                else
                    v.real = e.real;
            } else if (v.kind != Null) {
                v.bytes.at = quint32(store.size());
                v.bytes.len = quint32(e.size);
                store.append(e.bytes, e.size);
            }
            values.push_back(v);
        }
    }
    complete = step == EngineStatement::Done;
    if (!complete)
        return {};
    std::vector<quint32> order(ids.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const Value *x = values.data() + size_t(a) * keys;
        const Value *y = values.data() + size_t(b) * keys;
        for (size_t k = 0; k < keys; ++k) {
            const int c = compare(x[k], y[k], store);
            if (c != 0)
                return descending[k] ? c > 0 : c < 0;
        }
        return ids[a] < ids[b];
    });
    std::vector<qint64> sorted;
    sorted.reserve(ids.size());
    for (quint32 i : order)
        sorted.push_back(ids[i]);
    return sorted;
}
} // namespace

Ids::Ids(std::vector<qint64> ids) : m_size(ids.size())
{
    m_data.reset(static_cast<qint64 *>(std::malloc(std::max<size_t>(m_size, 1) * sizeof(qint64))));
    if (!m_data)
        throw std::bad_alloc();
    std::copy(ids.begin(), ids.end(), m_data.get());
}

void Ids::Free::operator()(qint64 *p) const { std::free(p); }

Ids rowids(EngineStatement &st, const std::vector<bool> &descending, bool &complete, size_t expected)
{
    const size_t keys = descending.size();
    // Room for a few more than expected, so rows added since the count still fit.
    expected = std::min<size_t>(expected + expected / 64 + 16, 50'000'000);
    if (keys >= 1 && keys <= 3) {
        std::optional<Ids> coded = keys == 1   ? codedRowids<1>(st, descending, complete, expected)
                                                   : keys == 2 ? codedRowids<2>(st, descending, complete, expected)
                                                               : codedRowids<3>(st, descending, complete, expected);
        if (coded)
            return std::move(*coded);
        // A column mixes numbers and texts: read again, every value kept and compared.
        st.reset();
    }
    return Ids(comparedRowids(st, descending, complete, expected));
}
} // namespace KeySort
