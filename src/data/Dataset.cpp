#include "Dataset.h"
#include "Connection.h"
#include "DbError.h"
#include "KeySort.h"
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <limits>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// A row is held as its fields one after the other, each a tag and its value. Small
// numbers and short texts take the short forms: a large result is held in memory whole
// once it is read to its end, and most of its values are small.
enum Tag : char {
    TNull = 0,
    TInt = 1,     // 8 bytes
    TDec = 2,     // 8 bytes (an amount's raw value)
    TText = 3,    // a 4-byte length, then UTF-8
    TBlob = 4,    // a 4-byte length, then the bytes
    TInt4 = 5,    // a whole number in 4 bytes
    TDec4 = 6,    // an amount's raw value in 4 bytes
    TText1 = 7,   // a 1-byte length, then UTF-8
    TOut = 8,     // a stored amount beyond the range: reads as null (nothing follows)
};

struct StmtGuard {
    sqlite3_stmt *st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

// tag is TInt or TDec.
void putInt(QByteArray &b, char tag, qint64 v)
{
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

// One field of a held row, in its long form: TNull, TInt, TDec (number), TText, TBlob (bytes).
struct Field {
    char tag = TNull;
    qint64 number = 0;
    const char *bytes = nullptr;
    int size = 0;
};

// Reads the field at p; returns where the next one starts.
const char *readField(const char *p, Field &f)
{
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
    default:
        f.tag = tag;   // TNull, TOut
        return p;
    }
}

// The statement with the row identity added to its result, for one-table selects.
QString withRowid(const QString &sql)
{
    static const QRegularExpression head(u"^\\s*select\\b"_s, QRegularExpression::CaseInsensitiveOption);
    auto m = head.match(sql);
    if (!m.hasMatch())
        return {};
    return sql.left(m.capturedEnd()) + u" rowid AS __rid__, "_s + sql.mid(m.capturedEnd());
}

// Where the statement's own ordering starts ("order by" outside brackets and quotes),
// or -1; -1 too when a limit follows it, since then the ordering decides the rows.
qsizetype orderClauseAt(const QString &sql)
{
    static const QRegularExpression orderBy(u"order\\s+by\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(u"\\b(limit|offset)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"' || ch == u'[' || ch == u'`') {
            quote = ch == u'[' ? QChar(u']') : ch;
        } else if (ch == u'(') {
            ++depth;
        } else if (ch == u')') {
            --depth;
        } else if (depth == 0 && (ch == u'o' || ch == u'O') && (i == 0 || !sql[i - 1].isLetterOrNumber())
                   && orderBy.match(sql, i, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption).hasMatch()) {
            at = i;
        }
    }
    if (at >= 0 && limit.match(sql, at).hasMatch())
        return -1;
    return at;
}

// The plain columns of an ordering ("kcsl" ASC, id) as written, with their directions;
// empty when a term is anything else. A bare name the result lacks then fails to prepare
// (where a quoted one would be taken for a text and sort nothing).
QStringList sortColumns(const QString &order, std::vector<bool> &descending)
{
    static const QRegularExpression term(u"^\\s*(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*(ASC|DESC)?\\s*$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    descending.clear();
    for (const QString &part : order.split(u',')) {
        const auto m = term.match(part);
        if (!m.hasMatch())
            return {};
        columns << m.captured(1);
        descending.push_back(m.captured(2).compare(u"DESC"_s, Qt::CaseInsensitive) == 0);
    }
    return columns;
}

// The statement reading the row id and the key columns. A "SELECT * FROM" names the
// table's columns as they are, so they are selected from it directly, which lets the
// engine read them from an index that holds them.
QString keysStatement(const QString &sql, const QString &inner, QStringList columns)
{
    static const QRegularExpression star(u"^\\s*select\\s+\\*\\s+from\\s"_s, QRegularExpression::CaseInsensitiveOption);
    const auto m = star.match(sql);
    if (!m.hasMatch())
        return u"SELECT __rid__, "_s + columns.join(u", "_s) + u" FROM ("_s + inner + u"\n)"_s;
    for (QString &c : columns)
        if (c == u"__rid__"_s)
            c = u"rowid"_s;
    return u"SELECT rowid, "_s + columns.join(u", "_s) + u" FROM "_s + sql.mid(m.capturedEnd());
}

// Whether the statement folds or combines rows at its outer level (DISTINCT, GROUP BY,
// UNION, INTERSECT, EXCEPT): a result row is then no longer one row of the table. Read
// word by word, stepping over literals, quoted names, comments and parenthesised parts,
// so a searched text such as 'union' or a subquery of the condition changes nothing.
bool foldsRows(QStringView sql)
{
    const qsizetype n = sql.size();
    int depth = 0;
    bool afterGroup = false;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch == u'\'' || ch == u'"' || ch == u'`' || ch == u'[') {
            const QChar close = ch == u'[' ? u']' : ch;
            for (++i; i < n; ++i) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        ++i;   // a doubled quote stays inside
                        continue;
                    }
                    break;
                }
            }
            ++i;
            afterGroup = false;
            continue;
        }
        if (ch == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (ch == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (isWordChar(ch)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            if (depth == 0) {
                const QStringView w = sql.sliced(start, i - start);
                auto is = [&w](QStringView k) { return w.compare(k, Qt::CaseInsensitive) == 0; };
                if (is(u"distinct") || is(u"union") || is(u"intersect") || is(u"except") || (afterGroup && is(u"by")))
                    return true;
                afterGroup = is(u"group");
            }
            continue;
        }
        if (ch == u'(')
            ++depth;
        else if (ch == u')' && depth > 0)
            --depth;
        if (!ch.isSpace())
            afterGroup = false;
        ++i;
    }
    return false;
}

int compareValues(const QVariant &a, const QVariant &b)
{
    bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int dec = qMetaTypeId<Decimal>();
    auto isNum = [dec](const QVariant &v) { return v.typeId() == dec || v.typeId() == QMetaType::LongLong; };
    bool ak = isNum(a), bk = isNum(b);
    if (ak && bk) {
        Decimal x = Dataset::toDecimal(a), y = Dataset::toDecimal(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ak != bk)
        return ak ? -1 : 1;
    return a.toString().compare(b.toString());
}
} // namespace

Dataset::Dataset(Connection *connection, const QString &name, QObject *parent)
    : QObject(parent), m_conn(connection)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    dropPending();
    if (m_conn)
        m_conn->forget(this);
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f.name;
    return out;
}

int Dataset::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return int(i);
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Dataset::requireOpen(const char *what) const
{
    if (m_state == Inactive)
        throw DbError(u"%1：数据集未打开（%2）"_s.arg(objectName(), QString::fromLatin1(what)));
}

void Dataset::requireEditable() const
{
    requireOpen("edit");
    if (m_table.isEmpty())
        throw DbError(u"%1：此查询结果不可修改"_s.arg(objectName()), sqlText());
}

void Dataset::open()
{
    if (isOpen())
        return;
    runOpen(sqlText());
}

void Dataset::runOpen(const QString &sql, const QString &keyOrder)
{
    dropPending();
    m_insertSql.clear();
    clearRows();
    m_fields.clear();
    m_table.clear();
    m_sort.clear();
    m_sortedSql.clear();
    m_sortedOrder.clear();
    m_buffer.clear();

    // The snapshot is taken before anything is prepared on it, so a failure gives it back.
    Connection::Snapshot *snap = m_conn->openSnapshot();
    struct SnapGuard {
        Connection *c;
        Connection::Snapshot *s;
        ~SnapGuard() { c->releaseSnapshot(s); }
    } sg{m_conn, snap};
    sqlite3_stmt *plain = m_conn->prepareOn(snap, sql);
    if (!plain)
        throw DbError(u"%1：没有查询语句"_s.arg(objectName()), sql);
    StmtGuard pg{plain};
    int n = sqlite3_column_count(plain);
    QString table;
    bool oneTable = n > 0 && !foldsRows(sql);
    for (int c = 0; c < n; ++c) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(plain, c));
        const char *t = sqlite3_column_table_name(plain, c);
        const char *o = sqlite3_column_origin_name(plain, c);
        const char *decl = sqlite3_column_decltype(plain, c);
        if (o) f.origin = QString::fromUtf8(o);
        if (decl) {
            QByteArray d = QByteArray(decl).toUpper();
            f.number = d.contains("REAL") || d.contains("NUM") || d.contains("DOUB") || d.contains("FLOA")
                       || d.contains("DEC") || d.contains("MONEY");
            f.integer = d.contains("INT");
        }
        if (!t) {
            oneTable = false;
        } else {
            QString tn = QString::fromUtf8(t);
            if (table.isEmpty()) table = tn;
            else if (table.compare(tn, Qt::CaseInsensitive) != 0) oneTable = false;
        }
        m_fields.push_back(f);
    }

    sqlite3_stmt *st = plain;
    int first = 0;
    sqlite3_stmt *withId = nullptr;
    if (oneTable) {
        QString rewritten = withRowid(sql);
        if (!rewritten.isEmpty()) {
            try {
                withId = m_conn->prepareOn(snap, rewritten);
            } catch (const DbError &) {
                withId = nullptr;   // e.g. an ambiguous rowid in a join: stays read-only
            }
        }
        // The added row identity must itself be the table's: the engine says where each
        // result column comes from.
        const char *ridTable = withId ? sqlite3_column_table_name(withId, 0) : nullptr;
        if (withId && sqlite3_column_count(withId) == n + 1 && ridTable
            && table.compare(QString::fromUtf8(ridTable), Qt::CaseInsensitive) == 0) {
            st = withId;
            first = 1;
            m_table = table;
        }
    }
    // A sort: the engine sorts the row ids alone (a few bytes a row, where sorting whole
    // rows of a large table took their size again in memory), and each batch of rows is
    // looked up by them. Both read the same snapshot.
    sqlite3_stmt *byRowid = nullptr;
    std::vector<qint64> ids;
    bool idsRead = false;
    if (!keyOrder.isEmpty()) {
        if (!first)
            throw DbError(u"%1：此查询结果不可由数据库排序"_s.arg(objectName()), sql);
        const QString inner = withRowid(sql);
        const QString ordered = u"SELECT __rid__ FROM ("_s + inner + u"\n) ORDER BY "_s + keyOrder;
        // Where no index gives the order, the engine would build a tree of the whole
        // result; the keys alone are read and sorted here instead.
        sqlite3_stmt *keys = nullptr;
        std::vector<bool> descending;
        const QStringList columns = sortColumns(keyOrder, descending);
        if (!columns.isEmpty() && needsSortTree(snap, ordered)) {
            keys = m_conn->prepareOn(snap, keysStatement(sql, inner, columns));
            StmtGuard kg{keys};
            int rc = SQLITE_DONE;
            {
                struct Once {
                    Connection *c;
                    Connection::Snapshot *s;
                    ~Once() { c->readOnce(s, false); }
                } once{m_conn, snap};
                m_conn->readOnce(snap, true);
                // The count taken of this statement, if any, sizes the keys' store at once.
                const size_t expected = m_counted.first == sql ? size_t(std::max(m_counted.second, 0)) : 0;
                ids = KeySort::rowids(keys, descending, rc, expected);
            }
            if (rc != SQLITE_DONE)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(keys))), sql);
            kg.st = nullptr;
            idsRead = true;
            // The keys of a large result took megabytes for a moment: give them back to
            // the system rather than keep them in the heap for good.
            malloc_trim(0);
        } else {
            keys = m_conn->prepareOn(snap, ordered);
        }
        QStringList marks;
        for (int i = 0; i < RowidBatch; ++i)
            marks << u"?"_s;
        try {
            byRowid = m_conn->prepareOn(snap, u"SELECT * FROM ("_s + inner + u"\n) WHERE __rid__ IN ("_s
                                                  + marks.join(u',') + u")"_s);
        } catch (...) {
            sqlite3_finalize(keys);
            throw;
        }
        sqlite3_finalize(std::exchange(withId, nullptr));
        st = keys;
    }
    // The statement read from stays open for the rows not read yet; the other one goes.
    StmtGuard wg{st == withId ? nullptr : withId};
    if (st == plain)
        pg.st = nullptr;
    m_pending = st;
    m_pendingFirst = first;
    m_byRowid = byRowid;
    m_ids = std::move(ids);
    m_idsRead = idsRead;
    m_idAt = 0;
    m_snapshot = std::exchange(sg.s, nullptr);
    m_conn->notePending(this, true);
    try {
        fetchRows(FetchBatch, false);
    } catch (...) {
        clearRows();
        m_fields.clear();
        m_table.clear();
        throw;
    }
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(Browse);
    emitReset();
}

Q_ALWAYS_INLINE void Dataset::appendValue(QByteArray &buf, sqlite3_stmt *st, int c) const
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        putInt(buf, TInt, sqlite3_column_int64(st, c));
        break;
    case SQLITE_FLOAT: {
        int64_t raw;
        if (readDecimal(st, c, &raw)) {
            putInt(buf, TDec, raw);
        } else {
            buf.append(TOut);
            m_unreadable = m_unreadableNew = true;
        }
        break;
    }
    case SQLITE_TEXT:
        putBytes(buf, TText, reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        break;
    case SQLITE_BLOB:
        putBytes(buf, TBlob, static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
        break;
    default:
        buf.append(TNull);
    }
}

// A stored value beyond the amounts' range (written by an older program, or by hand)
// cannot be held: the row is kept with that field unreadable, so that one wrong row
// leaves the others to be shown, and mended through the program.
bool Dataset::readDecimal(sqlite3_stmt *st, int col, int64_t *raw) const
{
    try {
        *raw = Decimal::fromDouble(sqlite3_column_double(st, col)).raw();
        return true;
    } catch (const DecimalError &) {
        return false;
    }
}

bool Dataset::isUnreadable(int row, int col) const
{
    if (!m_unreadable || row < 0 || size_t(row) >= m_rows.size() || col < 0 || col >= fieldCount())
        return false;
    const Row &r = m_rows[size_t(row)];
    const char *p = r.data;
    Field f;
    for (int c = 0; c <= col && p < r.data + r.size; ++c)
        p = readField(p, f);
    return f.tag == TOut;
}

QList<Dataset::Unreadable> Dataset::takeUnreadable() const
{
    QList<Unreadable> out;
    if (!m_unreadableNew)
        return out;
    m_unreadableNew = false;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const Row &r = m_rows[row];
        const char *p = r.data;
        Field f;
        for (int c = 0; p < r.data + r.size; ++c) {
            p = readField(p, f);
            if (f.tag == TOut)
                out << Unreadable{int(row), c};
        }
    }
    return out;
}

QString Dataset::unreadableMessage(int row, int col) const
{
    return u"第%1行的“%2”"_s.arg(row + 1).arg(fieldName(col)) + Decimal::rangeText() + u"，请先修改该行！"_s;
}

Decimal Dataset::checkedDec(const QString &name) const
{
    const int col = fieldIndex(name);
    return col < 0 ? toDecimal(value(name)) : checkedDec(col);
}

Decimal Dataset::checkedDec(int col) const
{
    if (m_state == Browse && isUnreadable(m_cur, col))
        throw DecimalError(unreadableMessage(m_cur, col));
    return toDecimal(value(col));
}

void Dataset::fetchRows(size_t upto, bool notify) const
{
    if (!m_pending || m_rows.size() >= upto)
        return;
    sqlite3_stmt *st = m_pending;
    const int first = m_pendingFirst;
    const int n = fieldCount();
    const size_t before = m_rows.size();
    int rc = SQLITE_ROW;
    QByteArray buf;
    if (m_byRowid) {
        fetchByRowid(upto);
    } else {
        while (m_rows.size() < upto && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            buf.clear();
            for (int c = first; c < n + first; ++c)
                appendValue(buf, st, c);
            m_rows.push_back(makeRow(first ? sqlite3_column_int64(st, 0) : 0, buf.constData(), size_t(buf.size())));
        }
        if (rc != SQLITE_ROW) {
            const QString sql = sqlText();
            if (rc != SQLITE_DONE) {
                QString msg = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
                dropPending();
                throw DbError(msg, sql);
            }
            dropPending();
        }
    }
    if (notify && m_rows.size() > before) {
        auto *self = const_cast<Dataset *>(this);
        if (m_disabled)
            m_pendingReset = true;
        else
            emit self->rowsFetched(int(before), int(m_rows.size()) - 1);
    }
    if (m_unreadableNew)
        emit const_cast<Dataset *>(this)->unreadableRead();
}

void Dataset::fetchAll() const { fetchRows(std::numeric_limits<size_t>::max()); }

void Dataset::fetchByRowid(size_t upto) const
{
    const int n = fieldCount();
    QByteArray buf;
    auto fail = [this](sqlite3_stmt *st) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
        const QString sql = sqlText();
        dropPending();
        throw DbError(msg, sql);
    };
    while (m_pending && m_rows.size() < upto) {
        std::vector<qint64> ids;
        int rc = SQLITE_ROW;
        if (m_idsRead) {
            while (ids.size() < size_t(RowidBatch) && m_rows.size() + ids.size() < upto && m_idAt < m_ids.size())
                ids.push_back(m_ids[m_idAt++]);
            rc = m_idAt < m_ids.size() ? SQLITE_ROW : SQLITE_DONE;
        } else {
            while (ids.size() < size_t(RowidBatch) && m_rows.size() + ids.size() < upto
                   && (rc = sqlite3_step(m_pending)) == SQLITE_ROW)
                ids.push_back(sqlite3_column_int64(m_pending, 0));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(m_pending);
        if (!ids.empty()) {
            sqlite3_stmt *st = m_byRowid;
            sqlite3_reset(st);
            for (int i = 0; i < RowidBatch; ++i) {
                if (size_t(i) < ids.size())
                    sqlite3_bind_int64(st, i + 1, ids[size_t(i)]);
                else
                    sqlite3_bind_null(st, i + 1);
            }
            QHash<qint64, QByteArray> found;
            found.reserve(qsizetype(ids.size()));
            int r;
            while ((r = sqlite3_step(st)) == SQLITE_ROW) {
                buf.clear();
                for (int c = 1; c <= n; ++c)
                    appendValue(buf, st, c);
                found.insert(sqlite3_column_int64(st, 0), QByteArray(buf.constData(), buf.size()));
            }
            if (r != SQLITE_DONE)
                fail(st);
            sqlite3_reset(st);
            for (qint64 id : ids) {
                auto it = found.constFind(id);
                if (it != found.cend())
                    m_rows.push_back(makeRow(id, it->constData(), size_t(it->size())));
            }
        }
        if (rc == SQLITE_DONE)
            dropPending();
    }
}

bool Dataset::needsSortTree(Connection::Snapshot *snap, const QString &sql) const
{
    sqlite3_stmt *plan = m_conn->prepareOn(snap, u"EXPLAIN QUERY PLAN "_s + sql);
    StmtGuard g{plan};
    const int detail = sqlite3_column_count(plan) - 1;
    while (sqlite3_step(plan) == SQLITE_ROW) {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(plan, detail));
        if (text && std::strstr(text, "TEMP B-TREE"))
            return true;
    }
    return false;
}

void Dataset::dropPending() const
{
    if (!m_pending)
        return;
    sqlite3_finalize(m_pending);
    m_pending = nullptr;
    sqlite3_finalize(std::exchange(m_byRowid, nullptr));
    std::vector<qint64>().swap(m_ids);
    m_idsRead = false;
    m_conn->releaseSnapshot(std::exchange(m_snapshot, nullptr));
    m_conn->notePending(const_cast<Dataset *>(this), false);
}

void Dataset::close()
{
    if (m_state == Inactive)
        return;
    dropPending();
    clearRows();
    m_rows.shrink_to_fit();
    m_fields.clear();
    m_table.clear();
    m_buffer.clear();
    m_sort.clear();
    m_sortedSql.clear();
    m_sortedOrder.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    setState(Inactive);
    emitReset();
}

void Dataset::reopen(const QStringList &lines)
{
    disableControls();
    try {
        close();
        m_sql = lines;
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void Dataset::refresh()
{
    if (!isOpen())
        return;
    qint64 rid = currentRowid();
    int cur = m_cur;
    QString sort = m_sort;
    QString sortedSql = m_sortedSql;
    QString sortedOrder = m_sortedOrder;
    disableControls();
    try {
        m_state = Inactive;
        runOpen(sortedSql.isEmpty() ? sqlText() : sortedSql, sortedOrder);
        if (!sortedSql.isEmpty()) {
            m_sort = sort;
            m_sortedSql = sortedSql;
            m_sortedOrder = sortedOrder;
        } else if (!sort.isEmpty()) {
            sortBy(sort);
        }
        if (!(rid && gotoRowid(rid)) && !m_rows.empty())
            setCurrentIndex(std::min(cur, recordCount() - 1));
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

int Dataset::execSql(const QString &text)
{
    close();
    m_sql = QStringList{text};
    return execSql();
}

int Dataset::execSql()
{
    close();
    int n = m_conn->exec(sqlText());
    m_conn->noteWrite(this);
    return n;
}

void Dataset::setCurrentIndex(int row)
{
    if (row >= 0 && size_t(row) >= m_rows.size())
        fetchRows(size_t(row) + 1);
    if (m_rows.empty()) {
        row = -1;
    } else {
        row = std::clamp(row, 0, int(m_rows.size()) - 1);
    }
    m_eof = m_bof = false;
    if (row == m_cur)
        return;
    if (m_state == Edit || m_state == Insert)
        post();
    m_cur = row;
    emitCurrent();
}

void Dataset::next()
{
    if (size_t(m_cur + 1) >= m_rows.size())
        fetchMore();
    if (m_cur + 1 < int(m_rows.size())) {
        setCurrentIndex(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    if (m_cur > 0) {
        setCurrentIndex(m_cur - 1);
    } else {
        m_bof = true;
    }
}

bool Dataset::locate(const QString &field, const QString &value)
{
    int col = fieldIndex(field);
    if (col < 0)
        return false;
    // Reads on only as far as the row found.
    for (int r = 0; size_t(r) < m_rows.size() || (m_pending && (fetchMore(), size_t(r) < m_rows.size())); ++r) {
        if (toText(valueAt(r, col)) == value) {
            setCurrentIndex(r);
            return true;
        }
    }
    return false;
}

qint64 Dataset::currentRowid() const
{
    return m_cur >= 0 && size_t(m_cur) < m_rows.size() ? m_rows[size_t(m_cur)].rowid : 0;
}

bool Dataset::gotoRowid(qint64 rowid)
{
    for (int r = 0; size_t(r) < m_rows.size() || (m_pending && (fetchMore(), size_t(r) < m_rows.size())); ++r) {
        if (m_rows[size_t(r)].rowid == rowid) {
            setCurrentIndex(r);
            return true;
        }
    }
    return false;
}

Dataset::Row Dataset::makeRow(qint64 rowid, const char *bytes, size_t size) const
{
    if (size > m_storeLeft) {
        // Blocks grow with the result, so a small lookup holds little and a large list
        // makes few allocations.
        m_storeBlock = std::clamp<size_t>(m_storeBlock * 2, 4096, 256 * 1024);
        const size_t block = std::max(m_storeBlock, size);
        m_store.push_back(std::make_unique_for_overwrite<char[]>(block));
        m_storeAt = m_store.back().get();
        m_storeLeft = block;
    }
    char *at = m_storeAt;
    if (size)
        std::memcpy(at, bytes, size);
    m_storeAt += size;
    m_storeLeft -= size;
    return Row{rowid, at, quint32(size)};
}

void Dataset::clearRows() const
{
    m_unreadable = m_unreadableNew = false;
    m_decoded = {};
    m_rows.clear();
    m_store.clear();
    m_storeAt = nullptr;
    m_storeLeft = 0;
    m_storeBlock = 0;
}

QVariant Dataset::decode(const Row &row, int col) const
{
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
    return {};
}

QVariantList Dataset::decodeAll(const Row &row) const
{
    QVariantList out;
    out.reserve(fieldCount());
    for (int c = 0; c < fieldCount(); ++c)
        out << decode(row, c);
    return out;
}

QByteArray Dataset::encode(const QVariantList &values) const
{
    QByteArray b;
    b.reserve(16 * values.size() + 64);
    const int dec = qMetaTypeId<Decimal>();
    for (const QVariant &v : values) {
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

QVariant Dataset::value(int col) const
{
    if (col < 0 || col >= fieldCount())
        throw DbError(u"%1：没有第 %2 列"_s.arg(objectName()).arg(col));
    if (m_state == Edit || m_state == Insert)
        return m_buffer.value(col);
    if (m_cur < 0)
        return {};
    return decode(m_rows[size_t(m_cur)], col);
}

QVariant Dataset::value(const QString &name) const
{
    int col = fieldIndex(name);
    if (col < 0)
        throw DbError(u"%1：找不到字段“%2”"_s.arg(objectName(), name));
    return value(col);
}

QVariant Dataset::valueAt(int row, int col) const
{
    if (row >= 0 && size_t(row) >= m_rows.size())
        fetchRows(size_t(row) + 1);
    if (row < 0 || size_t(row) >= m_rows.size() || col < 0 || col >= fieldCount())
        return {};
    if (row == m_cur && (m_state == Edit || m_state == Insert))
        return m_buffer.value(col);
    return decode(m_rows[size_t(row)], col);
}

QString Dataset::toText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

Decimal Dataset::toDecimal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Decimal::fromInt(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble());
    bool ok;
    Decimal d = Decimal::parse(v.toString(), &ok);
    return ok ? d : Decimal();
}

QVariant Dataset::normalize(int col, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const FieldInfo &f = m_fields[size_t(col)];
    const int dec = qMetaTypeId<Decimal>();
    if (f.number) {
        if (v.typeId() == dec)
            return v;
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString();
            if (s.trimmed().isEmpty())
                return {};
            bool ok;
            Decimal d = Decimal::parse(s, &ok);
            if (!ok)
                throw DbError(u"“%1”不是有效的数字（字段 %2）"_s.arg(s, f.name));
            return QVariant::fromValue(d);
        }
        return QVariant::fromValue(toDecimal(v));
    }
    if (f.integer) {
        if (v.typeId() == QMetaType::LongLong)
            return v;
        if (v.typeId() == QMetaType::Int)
            return QVariant::fromValue<qlonglong>(v.toLongLong());
        if (v.typeId() == dec)
            return QVariant::fromValue<qlonglong>(v.value<Decimal>().round0().raw() / Decimal::Scale);
        bool ok;
        qlonglong x = v.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant::fromValue(x) : QVariant(v.toString());
    }
    if (v.typeId() == dec)
        return v.value<Decimal>().toString();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return v;
    return toText(v);
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (!m_disabled)
        emit stateChanged(int(s));
}

void Dataset::append()
{
    requireEditable();
    // The new row goes after the whole result: read the rest of this one first.
    fetchAll();
    m_conn->flushPending();
    if (m_state == Edit || m_state == Insert)
        post();
    m_buffer.clear();   // keeps its room: appends in a row allocate once
    m_buffer.resize(fieldCount());
    setState(Insert);
}

void Dataset::edit()
{
    requireEditable();
    m_conn->flushPending();
    if (m_state == Edit || m_state == Insert)
        return;
    if (m_cur < 0)
        throw DbError(u"%1：没有可修改的记录"_s.arg(objectName()));
    m_buffer = decodeAll(m_rows[size_t(m_cur)]);
    setState(Edit);
}

void Dataset::setField(const QString &name, const QVariant &value)
{
    if (m_state == Browse)
        edit();
    requireEditable();
    int col = fieldIndex(name);
    if (col < 0)
        throw DbError(u"%1：找不到字段“%2”"_s.arg(objectName(), name));
    m_buffer[col] = normalize(col, value);
}

void Dataset::post()
{
    if (m_state != Edit && m_state != Insert)
        return;
    m_conn->flushPending();
    const QString quotedTable = u'"' + m_table + u'"';
    if (m_state == Insert) {
        // The statement depends only on which columns are set: keep one per set.
        // One flag per column: given (a table column with a value) or not.
        QByteArray given(fieldCount(), '\0');
        int idCol = -1;
        for (int c = 0; c < fieldCount(); ++c) {
            const FieldInfo &f = m_fields[size_t(c)];
            if (f.origin.size() == 2 && f.origin.compare(u"id"_s, Qt::CaseInsensitive) == 0)
                idCol = c;
            if (!f.origin.isEmpty() && !m_buffer[c].isNull())
                given[c] = 1;
        }
        QString &sql = m_insertSql[given];
        if (sql.isEmpty()) {
            QStringList cols, marks;
            for (int c = 0; c < fieldCount(); ++c) {
                if (given[c]) {
                    cols << u'"' + m_fields[size_t(c)].origin + u'"';
                    marks << u"?"_s;
                }
            }
            sql = cols.isEmpty()
                ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(quotedTable)
                : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quotedTable, cols.join(u','), marks.join(u','));
        }
        sqlite3_stmt *st = m_conn->cached(sql);
        if (idCol >= 0 && m_buffer[idCol].isNull())
            m_buffer[idCol] = QVariant::fromValue<qlonglong>(0);   // placeholder, set below
        QByteArray enc = encode(m_buffer);
        // Bind straight from the encoded row: each text is converted once.
        {
            const char *p = enc.constData();
            Field f;
            for (int c = 0, i = 1; c < fieldCount(); ++c) {
                p = readField(p, f);
                if (!given[c])
                    continue;
                switch (f.tag) {
                case TInt: sqlite3_bind_int64(st, i++, f.number); break;
                case TDec: sqlite3_bind_double(st, i++, Decimal::fromRaw(f.number).toDouble()); break;
                case TText: sqlite3_bind_text(st, i++, f.bytes, f.size, SQLITE_STATIC); break;
                case TBlob: sqlite3_bind_blob(st, i++, f.bytes, f.size, SQLITE_STATIC); break;
                default: sqlite3_bind_null(st, i++); break;
                }
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_reset(st);
            m_conn->fail(sql);
        }
        sqlite3_reset(st);
        m_conn->noteWrite(this);
        sqlite3_clear_bindings(st);
        qint64 rid = m_conn->lastInsertRowid();
        if (idCol >= 0 && !given[idCol]) {
            // The counter the engine gave takes the placeholder's place.
            m_buffer[idCol] = QVariant::fromValue<qlonglong>(rid);
            enc = encode(m_buffer);
        }
        m_rows.push_back(makeRow(rid, enc.constData(), size_t(enc.size())));
        m_buffer.clear();
        int row = recordCount() - 1;
        m_cur = row;
        m_eof = m_bof = false;
        setState(Browse);
        if (!m_disabled) {
            emit rowInserted(row);
            emit currentChanged(row);
        } else {
            m_pendingReset = true;
        }
        return;
    }
    // Edit: write the columns that changed, by rowid.
    Row &row = m_rows[size_t(m_cur)];
    QVariantList old = decodeAll(row);
    QStringList sets;
    QVariantList vals;
    for (int c = 0; c < fieldCount(); ++c) {
        const FieldInfo &f = m_fields[size_t(c)];
        if (f.origin.isEmpty())
            continue;
        const QVariant &nv = m_buffer[c];
        if (nv.isNull() == old[c].isNull() && (nv.isNull() || compareValues(nv, old[c]) == 0
                                               && nv.typeId() == old[c].typeId()))
            continue;
        sets << u'"' + f.origin + u"\"=?"_s;
        vals << nv;
    }
    if (!sets.isEmpty()) {
        QString sql = u"UPDATE %1 SET %2 WHERE rowid=?"_s.arg(quotedTable, sets.join(u','));
        sqlite3_stmt *st = m_conn->cached(sql);
        int i = 1;
        for (const QVariant &v : std::as_const(vals))
            Connection::bindValue(st, i++, v);
        sqlite3_bind_int64(st, i, row.rowid);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_reset(st);
            m_conn->fail(sql);
        }
        sqlite3_reset(st);
        m_conn->noteWrite(this);
        const QByteArray enc = encode(m_buffer);
        row = makeRow(row.rowid, enc.constData(), size_t(enc.size()));   // the old bytes stay until the result goes
    }
    m_buffer.clear();
    setState(Browse);
    if (!m_disabled)
        emit rowChanged(m_cur);
    else
        m_pendingReset = true;
}

void Dataset::cancel()
{
    if (m_state != Edit && m_state != Insert)
        return;
    m_buffer.clear();
    setState(Browse);
    if (!m_disabled)
        emit rowChanged(m_cur);
}

void Dataset::deleteCurrent()
{
    requireEditable();
    // The list then shows and counts whole what is left: read the rest of this result.
    fetchAll();
    m_conn->flushPending();
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_state == Edit)
        cancel();
    if (m_cur < 0)
        throw DbError(u"%1：没有可删除的记录"_s.arg(objectName()));
    sqlite3_stmt *st = m_conn->cached(u"DELETE FROM \"%1\" WHERE rowid=?"_s.arg(m_table));
    sqlite3_bind_int64(st, 1, m_rows[size_t(m_cur)].rowid);
    if (sqlite3_step(st) != SQLITE_DONE) {
        sqlite3_reset(st);
        m_conn->fail(u"DELETE FROM "_s + m_table);
    }
    sqlite3_reset(st);
    m_conn->noteWrite(this);
    int row = m_cur;
    m_rows.erase(m_rows.begin() + row);
    m_cur = m_rows.empty() ? -1 : std::min(row, int(m_rows.size()) - 1);
    if (!m_disabled) {
        emit rowRemoved(row);
        emit currentChanged(m_cur);
    } else {
        m_pendingReset = true;
    }
}

void Dataset::sortBy(const QString &sortText)
{
    requireOpen("sort");
    if (m_state == Edit || m_state == Insert)
        post();
    struct Key { int col; bool desc; };
    std::vector<Key> keys;
    QStringList terms;
    for (const QString &part : sortText.split(u',', Qt::SkipEmptyParts)) {
        QStringList w = part.simplified().split(u' ');
        int col = fieldIndex(w.value(0));
        if (col < 0)
            throw DbError(u"%1：找不到排序字段“%2”"_s.arg(objectName(), w.value(0)));
        keys.push_back({col, w.value(1).compare(u"DESC"_s, Qt::CaseInsensitive) == 0});
        terms << u'"' + m_fields[size_t(col)].name + (keys.back().desc ? u"\" DESC"_s : u"\" ASC"_s);
    }
    qint64 rid = currentRowid();

    // A one-table statement: the engine sorts (through an index where there is one) and
    // the rows are read on demand. Ties keep the statement's own order.
    const QString sql = sqlText();
    const qsizetype order = orderClauseAt(sql);
    if (!m_table.isEmpty() && (order >= 0 || !sql.contains(u"limit"_s, Qt::CaseInsensitive))) {
        const QString ownOrder = order >= 0 ? sql.mid(order).section(QRegularExpression(u"\\s+"_s), 2).trimmed()
                                            : QString();
        const QString base = order >= 0 ? sql.left(order) : sql;
        auto keys = [&](const QString &last) {
            return terms.join(u", "_s) + (ownOrder.isEmpty() ? u", "_s + last : u", "_s + ownOrder);
        };
        disableControls();
        try {
            QString sortedSql = base;
            QString sortedOrder = keys(u"__rid__"_s);
            try {
                runOpen(sortedSql, sortedOrder);
            } catch (const DbError &) {
                // An ordering the row-id sort cannot name (a column the statement does not
                // select): the engine sorts the whole rows.
                sortedSql = base + u"\nORDER BY "_s + keys(u"rowid"_s);
                sortedOrder.clear();
                runOpen(sortedSql);
            }
            m_sort = sortText;
            m_sortedSql = sortedSql;
            m_sortedOrder = sortedOrder;
            for (size_t r = 0; r < m_rows.size(); ++r)
                if (m_rows[r].rowid == rid) {
                    setCurrentIndex(int(r));
                    break;
                }
            emitReset();
        } catch (...) {
            enableControls();
            throw;
        }
        enableControls();
        return;
    }

    fetchAll();
    std::vector<std::pair<QVariantList, size_t>> items;
    items.reserve(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        QVariantList k;
        for (const Key &key : keys)
            k << decode(m_rows[r], key.col);
        items.emplace_back(std::move(k), r);
    }
    std::stable_sort(items.begin(), items.end(), [&keys](const auto &a, const auto &b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            int c = compareValues(a.first[int(i)], b.first[int(i)]);
            if (c != 0)
                return keys[i].desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (auto &it : items)
        sorted.push_back(std::move(m_rows[it.second]));
    m_rows = std::move(sorted);
    m_sort = sortText;
    m_cur = -1;
    for (int r = 0; r < recordCount(); ++r)
        if (m_rows[size_t(r)].rowid == rid) { m_cur = r; break; }
    if (m_cur < 0 && !m_rows.empty())
        m_cur = 0;
    emitReset();
}

int Dataset::resultCount() const
{
    if (!m_pending)
        return int(m_rows.size());
    // The result without its ordering: the engine counts through an index where it can.
    const QString sql = sqlText();
    const qsizetype order = orderClauseAt(sql);
    const QString unordered = order >= 0 ? sql.left(order) : sql;
    sqlite3_stmt *st = m_conn->prepareOn(m_snapshot, u"SELECT count(*) FROM ("_s + unordered + u"\n)"_s);
    StmtGuard g{st};
    if (sqlite3_step(st) != SQLITE_ROW)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))), sql);
    const int n = int(sqlite3_column_int64(st, 0));
    m_counted = {unordered, n};
    return n;
}

void Dataset::enableControls()
{
    if (m_disabled > 0 && --m_disabled == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit stateChanged(int(m_state));
        emit reset();
        emit currentChanged(m_cur);
    }
}

void Dataset::emitReset()
{
    if (m_disabled) {
        m_pendingReset = true;
        return;
    }
    emit reset();
    emit currentChanged(m_cur);
}

void Dataset::emitCurrent()
{
    if (m_disabled) {
        m_pendingReset = true;
        return;
    }
    emit currentChanged(m_cur);
}
