#include "KeySort.h"
#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include "data/engine/Engine.h"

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

// Each key column as one unsigned code a row, in the key's order (nulls first), where the
// column holds numbers only or texts only (with nulls). False for a mixed column.
bool encodeColumn(const std::vector<Value> &values, size_t keys, size_t k, bool descending,
                  const QByteArray &store, std::vector<quint64> &codes, size_t stride)
{
    const size_t rows = values.size() / keys;
    Kind seen = Null;
    for (size_t r = 0; r < rows; ++r) {
        const Kind kind = values[r * keys + k].kind;
        if (kind == Null)
            continue;
        if (seen != Null && kind != seen)
            return false;
        seen = kind;
    }
    auto put = [&](size_t r, quint64 code) { codes[r * stride + k] = descending ? ~code : code; };
    if (seen == Null || seen == Number) {
        for (size_t r = 0; r < rows; ++r) {
            const Value &v = values[r * keys + k];
            put(r, v.kind == Null ? 0 : numberCode(v));
        }
        return true;
    }
    // Texts (or blobs): the rank of each among the column's distinct values.
    QHash<QByteArrayView, quint32> index;
    std::vector<QByteArrayView> distinct;
    std::vector<quint32> slot(rows, 0);
    for (size_t r = 0; r < rows; ++r) {
        const Value &v = values[r * keys + k];
        if (v.kind == Null)
            continue;
        const QByteArrayView text(store.constData() + v.bytes.at, qsizetype(v.bytes.len));
        auto it = index.constFind(text);
        if (it == index.cend()) {
            it = index.insert(text, quint32(distinct.size()));
            distinct.push_back(text);
        }
        slot[r] = *it + 1;
    }
    std::vector<quint32> order(distinct.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const QByteArrayView x = distinct[a], y = distinct[b];
        const int c = std::memcmp(x.data(), y.data(), size_t(std::min(x.size(), y.size())));
        return c != 0 ? c < 0 : x.size() < y.size();
    });
    std::vector<quint32> rank(distinct.size() + 1, 0);
    for (size_t i = 0; i < order.size(); ++i)
        rank[order[i] + 1] = quint32(i + 1);
    for (size_t r = 0; r < rows; ++r)
        put(r, rank[slot[r]]);
    return true;
}

// Rows of K codes and the row id, sorted as plain arrays. The codes and ids are let go as
// soon as the rows hold them, and the sorted ids take the rows' place.
template<size_t K>
std::vector<qint64> sortCodes(std::vector<quint64> codes, std::vector<qint64> ids)
{
    const size_t n = ids.size();
    std::vector<std::array<quint64, K + 1>> rows(n);
    for (size_t r = 0; r < n; ++r) {
        for (size_t k = 0; k < K; ++k)
            rows[r][k] = codes[r * K + k];
        rows[r][K] = quint64(ids[r]) ^ 0x8000000000000000ull;
    }
    std::vector<quint64>().swap(codes);
    std::vector<qint64>().swap(ids);
    std::sort(rows.begin(), rows.end());
    std::vector<qint64> sorted(n);
    for (size_t r = 0; r < n; ++r)
        sorted[r] = qint64(rows[r][K] ^ 0x8000000000000000ull);
    return sorted;
}

} // namespace

std::vector<qint64> rowids(EngineStatement &st, const std::vector<bool> &descending, bool &complete, size_t expected)
{
    const size_t keys = descending.size();
    std::vector<qint64> ids;
    std::vector<Value> values;   // the keys' values, row after row
    // Room for a few more than expected, so rows added since the count still fit.
    expected = std::min<size_t>(expected + expected / 64 + 16, 50'000'000);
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
            switch (e.type) {
            case EngineValue::Integer:
                v.kind = Number;
                v.integer = true;
                v.whole = e.integer;
                break;
            case EngineValue::Real:
                v.kind = Number;
                v.real = e.real;
                break;
            case EngineValue::Text:
            case EngineValue::Blob:
                v.kind = e.type == EngineValue::Text ? Text : Blob;
                v.bytes.at = quint32(store.size());
                v.bytes.len = quint32(e.size);
                store.append(e.bytes, e.size);
                break;
            default:
                break;
            }
            values.push_back(v);
        }
    }
    complete = step == EngineStatement::Done;
    if (!complete)
        return {};

    // Up to three keys, each all numbers or all texts: codes compared as plain integers.
    if (keys >= 1 && keys <= 3) {
        std::vector<quint64> codes(ids.size() * keys);
        bool coded = true;
        for (size_t k = 0; k < keys && coded; ++k)
            coded = encodeColumn(values, keys, k, descending[k], store, codes, keys);
        if (coded) {
            std::vector<Value>().swap(values);
            return keys == 1   ? sortCodes<1>(std::move(codes), std::move(ids))
                   : keys == 2 ? sortCodes<2>(std::move(codes), std::move(ids))
                               : sortCodes<3>(std::move(codes), std::move(ids));
        }
    }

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
} // namespace KeySort
