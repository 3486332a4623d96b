/*
 * Encodes rows as tagged fields, using 4-byte and 1-byte-length short forms where a value fits,
 * and reads them back in the long forms that Field names. encode() takes the program's values and
 * appendValues() the engine's; append() and replace() copy the bytes through make() into blocks.
 * value(), values() and tagOf() walk a row field by field with readField(). Rows point into the
 * blocks, so their bytes stay put until clear() frees every block at once.
 */
#include "RowStore.h"
#include "data/Engine.h"
#include "util/Decimal.h"
#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// The tags as stored: the long forms of Field, and the short ones.
enum Tag : char {
    // The long tags reuse Field's values, so readField can return them unchanged; the short tags 5
    // to 7 appear only in stored bytes and never clash with 0 to 4 or 8.
    TNull = RowStore::Field::Null,
    TInt = RowStore::Field::Integer,   // 8 bytes
    TDec = RowStore::Field::Decimal,   // 8 bytes (an amount's raw value)
    TText = RowStore::Field::Text,     // a 4-byte length, then UTF-8
    TBlob = RowStore::Field::Blob,     // a 4-byte length, then the bytes
    TInt4 = 5,                         // a whole number in 4 bytes
    TDec4 = 6,                         // an amount's raw value in 4 bytes
    TText1 = 7,                        // a 1-byte length, then UTF-8
    TOut = RowStore::Field::OutOfRange,   // an amount beyond the range (nothing follows)
};

// tag is TInt or TDec.
void putInt(QByteArray &b, char tag, qint64 v)
{
    // Any value from -2147483648 to 2147483647 takes the short form: 100 costs 5 bytes (tag plus
    // qint32) instead of 9, copied in the machine's byte order that readField reads back.
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        const qint32 small = qint32(v);
        b.append(tag == TInt ? TInt4 : TDec4);
        b.append(reinterpret_cast<const char *>(&small), sizeof small);
        return;
    }
    b.append(tag);
    b.append(reinterpret_cast<const char *>(&v), sizeof v);
}
// tag is TText or TBlob.
void putBytes(QByteArray &b, char tag, const char *p, int n)
{
    // Only texts under 256 bytes get the 1-byte length: a 10-byte name costs 12 bytes rather than
    // 15. Blobs always take the 4-byte length.
    if (tag == TText && n < 256) {
        b.append(TText1);
        b.append(char(quint8(n)));
    } else {
        b.append(tag);
        qint32 len = n;
        b.append(reinterpret_cast<const char *>(&len), sizeof len);
    }
    b.append(p, n);
}
} // namespace

const char *RowStore::readField(const char *p, Field &f)
{
    // The reset leaves number, bytes and size empty for a null or out-of-range field instead of
    // holding an earlier read's values.
    f = Field();
    const char tag = *p++;
    switch (tag) {
    case TInt:
    case TDec:
        f.tag = tag;
        std::memcpy(&f.number, p, sizeof f.number);
        return p + sizeof f.number;
    case TInt4:
    case TDec4: {
        qint32 small;
        std::memcpy(&small, p, sizeof small);
        // Short forms widen back to their long tag, so callers only ever see Field's tags.
        f.tag = tag == TInt4 ? TInt : TDec;
        f.number = small;
        return p + sizeof small;
    }
    case TText1:
        f.tag = TText;
        f.size = quint8(*p);
        f.bytes = p + 1;
        return f.bytes + f.size;
    case TText:
    case TBlob: {
        qint32 n;
        std::memcpy(&n, p, sizeof n);
        f.tag = tag;
        f.size = n;
        f.bytes = p + sizeof n;
        return f.bytes + n;
    }
    // Null and OutOfRange carry nothing, so p already points at the next field's tag.
    default:
        f.tag = tag;   // TNull, TOut
        return p;
    }
}

bool RowStore::appendValues(QByteArray &buf, const EngineValue *values, int count)
{
    // Only a real that Decimal cannot hold clears this; the fields after it are still encoded.
    bool held = true;
    for (int c = 0; c < count; ++c) {
        const EngineValue &v = values[c];
        switch (v.type) {
        case EngineValue::Integer:
            putInt(buf, TInt, v.integer);
            break;
        case EngineValue::Real:
            try {
                putInt(buf, TDec, Decimal::fromDouble(v.real).raw());
            } catch (const DecimalError &) {
                buf.append(TOut);
                held = false;
            }
            break;
        case EngineValue::Text:
            putBytes(buf, TText, v.bytes, v.size);
            break;
        case EngineValue::Blob:
            putBytes(buf, TBlob, v.bytes, v.size);
            break;
        default:
            buf.append(TNull);
        }
    }
    return held;
}

QByteArray RowStore::encode(const QVariantList &values)
{
    QByteArray b;
    b.reserve(16 * values.size() + 64);
    const int dec = qMetaTypeId<Decimal>();
    for (const QVariant &v : values) {
        // Checked in this order; a type none of the branches names, a double for instance, is
        // stored as its text.
        if (!v.isValid() || v.isNull()) {
            b.append(TNull);
        } else if (v.typeId() == dec) {
            putInt(b, TDec, v.value<Decimal>().raw());
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            putInt(b, TInt, v.toLongLong());
        } else if (v.typeId() == QMetaType::QByteArray) {
            QByteArray x = v.toByteArray();
            putBytes(b, TBlob, x.constData(), int(x.size()));
        } else if (v.typeId() == QMetaType::QString) {
            const QString *str = static_cast<const QString *>(v.constData());
            QByteArray u = str->toUtf8();
            putBytes(b, TText, u.constData(), int(u.size()));
        } else {
            QByteArray u = v.toString().toUtf8();
            putBytes(b, TText, u.constData(), int(u.size()));
        }
    }
    return b;
}

RowStore::Row RowStore::make(qint64 rowid, const char *bytes, size_t size)
{
    // A row that does not fit what is left of the current block starts a new one, leaving that
    // remainder unused. Sizes double from 4096 (the first is 0 × 2, clamped) up to 256 KiB; a
    // larger row gets a block of its own size.
    if (size > m_left) {
        // Blocks grow with the result, so a small lookup holds little and a large list
        // makes few allocations.
        m_block = std::clamp<size_t>(m_block * 2, 4096, 256 * 1024);
        const size_t block = std::max(m_block, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
        m_at = m_blocks.back().get();
        m_left = block;
    }
    char *at = m_at;
    // With no block yet and an empty row, m_at is still null, and memcpy must not be given a null
    // pointer.
    if (size)
        std::memcpy(at, bytes, size);
    m_at += size;
    m_left -= size;
    return Row{rowid, at, quint32(size)};
}

void RowStore::replace(size_t r, const QByteArray &bytes)
{
    // The new bytes sit at a new address, so value()'s remembered position no longer matches this
    // row.
    m_rows[r] = make(m_rows[r].rowid, bytes.constData(), size_t(bytes.size()));
}

void RowStore::reorder(const std::vector<size_t> &order)
{
    // A row listed twice comes out twice, and a row missing from order is dropped.
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (size_t r : order)
        sorted.push_back(m_rows[r]);
    m_rows = std::move(sorted);
}

void RowStore::clear()
{
    // m_decoded points into the blocks being freed, and m_block at 0 makes the next block 4096
    // bytes again.
    m_decoded = {};
    m_rows.clear();
    m_blocks.clear();
    m_at = nullptr;
    m_left = 0;
    m_block = 0;
}

QVariant RowStore::value(size_t r, int col) const
{
    const Row &row = m_rows[r];
    const char *p = row.data;
    const char *end = p + row.size;
    int c = 0;
    // Fields are read one after another: reading a row's fields in turn goes on from the
    // last one read rather than from the row's start again.
    if (m_decoded.data == row.data && m_decoded.size == row.size && m_decoded.col <= col) {
        p = m_decoded.next;
        c = m_decoded.col;
    }
    Field f;
    for (; p < end; ++c) {
        p = readField(p, f);
        if (c != col)
            continue;
        m_decoded = {row.data, row.size, col + 1, p};
        switch (f.tag) {
        case TInt: return QVariant::fromValue<qlonglong>(f.number);
        case TDec: return QVariant::fromValue(Decimal::fromRaw(f.number));
        case TText: return QString::fromUtf8(f.bytes, f.size);
        case TBlob: return QByteArray(f.bytes, f.size);
        default: return {};
        }
    }
    // A column past the row's last field reads as null.
    return {};
}

QVariantList RowStore::values(size_t r, int count) const
{
    QVariantList out;
    out.reserve(count);
    for (int c = 0; c < count; ++c)
        out << value(r, c);
    return out;
}

char RowStore::tagOf(size_t r, int col) const
{
    const Row &row = m_rows[r];
    const char *p = row.data;
    Field f;
    // Past the last field this returns the last field's tag; an empty row gives Null.
    for (int c = 0; c <= col && p < row.data + row.size; ++c)
        p = readField(p, f);
    return f.tag;
}
