#pragma once
#include <QByteArray>
#include <QVariant>
#include <memory>
#include <vector>

struct EngineValue;

// The rows a dataset holds: each its row id and its fields one after the other, each a tag
// and its value. Small numbers and short texts take short forms, since a large result is
// held in memory whole once it is read to its end and most of its values are small. The
// bytes live in blocks that never move and go all together when the result does: one
// allocation per block instead of one per row.
class RowStore {
public:
    // One field in its long form.
    struct Field {
        enum Tag : char { Null = 0, Integer = 1, Decimal = 2, Text = 3, Blob = 4, OutOfRange = 8 };
        char tag = Null;
        qint64 number = 0;   // an integer, or an amount's raw value
        const char *bytes = nullptr;
        int size = 0;
    };
    // Reads the field at p (of an encoded row); returns where the next one starts.
    static const char *readField(const char *p, Field &f);

    // Encoding a row: the engine's values in turn onto `buf`. A real number is an amount,
    // rounded to four decimals. One beyond the amounts' range cannot be held: its field is
    // kept as OutOfRange (read as null) and the call returns false, so that one wrong row
    // leaves the others to be shown and mended through the program.
    static bool appendValues(QByteArray &buf, const EngineValue *values, int count);
    static QByteArray encode(const QVariantList &values);

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    qint64 rowid(size_t r) const { return m_rows[r].rowid; }

    void append(qint64 rowid, const char *bytes, size_t size) { m_rows.push_back(make(rowid, bytes, size)); }
    // The row's new bytes; the old ones stay until the store is cleared.
    void replace(size_t r, const QByteArray &bytes);
    void erase(size_t r) { m_rows.erase(m_rows.begin() + qsizetype(r)); }
    // The rows in a new order: order[i] is the row that comes i-th.
    void reorder(const std::vector<size_t> &order);
    void clear();
    void shrink() { m_rows.shrink_to_fit(); }

    // A field of a row (reading a row's fields in turn goes on from the last one read),
    // and all `count` fields of a row.
    QVariant value(size_t r, int col) const;
    QVariantList values(size_t r, int count) const;
    // The tag of a row's field (OutOfRange for an amount that could not be held).
    char tagOf(size_t r, int col) const;

private:
    struct Row {
        qint64 rowid = 0;
        const char *data = nullptr;
        quint32 size = 0;
    };
    Row make(qint64 rowid, const char *bytes, size_t size);

    std::vector<Row> m_rows;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_at = nullptr;
    size_t m_left = 0;
    size_t m_block = 0;
    // Where value() left off: the row (its bytes stay put until clear()), the next field
    // and where it starts.
    struct Decoded {
        const char *data = nullptr;
        quint32 size = 0;
        int col = 0;
        const char *next = nullptr;
    };
    mutable Decoded m_decoded;
};
