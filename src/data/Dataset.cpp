/*
 * Holds one query's result as encoded rows (m_rows), read in batches from a statement kept open
 * for the rows not yet read. That statement reads from a snapshot, or from the writing session
 * inside a transaction; a sorted read goes through SortedRead instead. A result of one table that
 * could be read with its row identity in column 0 is editable. A buffer is then posted as an
 * INSERT or UPDATE, and deleteCurrent issues a DELETE by row id. The connection drives it through
 * ResultObserver (read the rest before a write, reread after a rollback, stop on close) and
 * ChangeListener (mark it outdated when a table it reads changes). While controls are disabled,
 * signals are held back and replaced by one reset.
 */
#include "Dataset.h"
#include "data/Values.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Engine.h"
#include "SortedRead.h"
#include "data/SqlText.h"
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// The statement with the row identity added to its result, for one-table selects.
QString withRowid(const QString &sql, const QString &rowid)
{
    // A negative position means no SELECT was found; the empty result then tells callers not to
    // rewrite. The identity always becomes column 0, which prepareRead and the fetches rely on
    // (first = 1).
    const qsizetype at = SqlText::afterSelect(sql);
    if (at < 0)
        return {};
    return sql.left(at) + u' ' + rowid + u" AS __rid__, "_s + sql.mid(at);
}

// Whether the statement reads more than one table at its own level (a JOIN, or a comma
// in its FROM) or reads a subquery: a row identity added to it may then name no one
// table's, or none.
bool readsSeveralTables(const QString &sql)
{
    // Only tokens at depth 0 count. inFrom turns on at FROM and off at the next clause keyword.
    // "select * from a, b" or "… from a join b" gives true; so does "select * from (select …)"
    // through its opening parenthesis. "… from a where x in (1,2)" gives false, because WHERE has
    // ended the FROM.
    bool inFrom = false;
    for (const SqlText::Token &t : SqlText::tokens(sql)) {
        if (t.depth != 0)
            continue;
        if (t.is(sql, u"from")) {
            inFrom = true;
        } else if (inFrom) {
            if (t.is(sql, u"join") || t.kind == SqlText::Token::Comma || t.kind == SqlText::Token::Open)
                return true;
            for (QStringView clause : {u"where", u"group", u"having", u"order", u"limit", u"union"})
                if (t.is(sql, clause))
                    inFrom = false;
        }
    }
    return false;
}

// Releases a snapshot unless it was handed on.
struct SnapGuard {
    // runOpen sets s to nullptr once the dataset keeps the snapshot, so the guard then hands over
    // nullptr.
    Connection *c;
    Connection::Snapshot *s;
    ~SnapGuard() { c->releaseSnapshot(s); }
};
} // namespace

Dataset::Dataset(Connection *connection, const QString &name, QObject *parent)
    : QObject(parent), m_conn(connection)
{
    setObjectName(name);
    if (m_conn)
        m_conn->addChangeListener(this);
}

Dataset::~Dataset()
{
    // The pending statement and snapshot go first, and the connection stops counting this result
    // as pending. forget then removes it from the writers told on rollback.
    dropPending();
    if (m_conn) {
        m_conn->forget(this);
        m_conn->removeChangeListener(this);
    }
}

void Dataset::bindParams(EngineStatement &st) const
{
    // Parameters are 1-based, in m_params order. The first value the engine refuses throws with
    // its message.
    int i = 1;
    for (const QVariant &v : m_params)
        if (!Connection::bindValue(st, i++, v))
            throw DbError(st.errorMessage(), sqlText());
}

QStringList Dataset::tablesRead() const
{
    const QString sql = sqlText();
    // The parse is kept per statement text, so repeated change notices over the same text do not
    // parse it again.
    if (sql != m_tablesReadSql) {
        m_tablesRead = SqlText::tablesRead(sql);
        m_tablesReadSql = sql;
    }
    return m_tablesRead;
}

void Dataset::tablesChanged(const QSet<QString> &tables, const void *origin)
{
    // origin == this means this dataset wrote the change itself and holds it already. An outdated
    // one has nothing more to learn.
    if (!isOpen() || origin == this || m_outdated)
        return;
    bool reads = false;
    for (const QString &t : tablesRead())
        reads = reads || tables.contains(t);
    if (!reads)
        return;
    m_outdated = true;
    // Someone shows it: they get outdated() and choose when to refresh. If it was shown once but
    // no longer is, it simply stays outdated until refreshIfOutdated is called.
    if (m_followers > 0) {
        emit outdated();
        return;
    }
    if (m_everFollowed)
        return;
    // Nobody shows it: what reads it next sees the change.
    try {
        refreshIfOutdated();
    } catch (const DbError &) {
        // Stays outdated: the next look at it tries again.
    }
}

void Dataset::refreshIfOutdated()
{
    // Never while editing or inserting, since refresh would throw away the unposted buffer.
    if (!m_outdated || !isOpen() || m_state == Edit || m_state == Insert)
        return;
    refresh();
}

// WHERE 1=0 gives the table's columns and no rows. As a one-table read it can be editable, so
// append can fill it.
void Dataset::openEmpty(const QString &table) { reopen(u"SELECT * FROM %1 WHERE 1=0"_s.arg(table)); }

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f.name;
    return out;
}

int Dataset::fieldIndex(const QString &name) const
{
    // An exact match is looked for first; a case-insensitive one is used only when none is exact.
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
    // m_table is set only when prepareRead could add the row identity. Otherwise every write is
    // refused here.
    if (m_table.isEmpty())
        throw DbError(u"%1：此查询结果不可修改"_s.arg(objectName()), sqlText());
}

void Dataset::open()
{
    // Opening an open dataset does nothing; refresh or reopen read it again.
    if (isOpen())
        return;
    runOpen(sqlText());
}

void Dataset::forgetResult()
{
    m_outdated = false;
    dropPending();
    // The cached INSERT texts go too, because the new result may have other columns.
    m_insertSql.clear();
    m_rows.clear();
    m_unreadable = m_unreadableNew = false;
    m_fields.clear();
    m_table.clear();
    m_sort.clear();
    m_sortedSql.clear();
    m_sortedOrder.clear();
    m_buffer.clear();
}

QString Dataset::readFields(EngineStatement &st, int from)
{
    m_fields.clear();
    QString table;
    // oneTable starts true only when there are columns from `from` on. Any column with no origin
    // table (an expression) or from a second table makes it false. For example, "select a.x, b.y
    // from a join b" returns an empty name.
    bool oneTable = st.columnCount() > from;
    for (int c = from; c < st.columnCount(); ++c) {
        FieldInfo f;
        f.name = st.columnName(c);
        const EngineStatement::Origin o = st.columnOrigin(c);
        f.origin = o.column;
        if (!o.declaredType.isEmpty()) {
            QByteArray d = o.declaredType.toUpper();
            // The declared type decides the kind by substring: "DECIMAL(12,2)" or "REAL" gives
            // number, "BIGINT" gives integer.
            f.number = d.contains("REAL") || d.contains("NUM") || d.contains("DOUB") || d.contains("FLOA")
                       || d.contains("DEC") || d.contains("MONEY");
            f.integer = d.contains("INT");
        }
        if (o.table.isEmpty()) {
            oneTable = false;
        } else {
            if (table.isEmpty()) table = o.table;
            else if (table.compare(o.table, Qt::CaseInsensitive) != 0) oneTable = false;
        }
        m_fields.push_back(f);
    }
    return oneTable ? table : QString();
}

std::unique_ptr<EngineStatement> Dataset::prepareRead(Connection::Snapshot *snap, const QString &sql, int &first)
{
    Engine *session = m_conn->sessionOf(snap);
    // Rows of one table, read with their row identity, can be edited. On a server a
    // statement that fails inside a transaction ends the transaction (a snapshot is one
    // too): there the identity is not tried on a statement over several tables or over a
    // subquery, where "id" may be ambiguous or missing (the result is read-only, as when
    // the try fails).
    const bool mayEdit = !SqlText::foldsRows(sql) && !(session->isServer() && readsSeveralTables(sql));
    std::unique_ptr<EngineStatement> plain = m_conn->prepareOn(snap, sql);
    if (!plain)
        throw DbError(u"%1：没有查询语句"_s.arg(objectName()), sql);
    bindParams(*plain);
    const QString table = readFields(*plain, 0);
    first = 0;
    // Rewritten only when editing is allowed and every column came from one table.
    const QString rewritten = mayEdit && !table.isEmpty() ? withRowid(sql, session->rowIdColumn()) : QString();
    if (rewritten.isEmpty())
        return plain;
    std::unique_ptr<EngineStatement> withId;
    try {
        withId = m_conn->prepareOn(snap, rewritten);
        if (withId)
            bindParams(*withId);
    } catch (const DbError &) {
        return plain;   // e.g. an ambiguous rowid in a join: stays read-only
    }
    // The added row identity must itself be the table's: the engine says where each result
    // column comes from.
    const QString ridTable = withId ? withId->columnOrigin(0).table : QString();
    // The rewrite is used only when it has exactly one extra column and that column comes from the
    // same table. Otherwise the plain statement is returned and the result stays read-only.
    if (!withId || withId->columnCount() != plain->columnCount() + 1 || ridTable.isEmpty()
        || table.compare(ridTable, Qt::CaseInsensitive) != 0)
        return plain;
    // Fields were read from the plain statement, so field c sits at column c + 1 of this one.
    first = 1;
    m_table = table;
    return withId;
}

void Dataset::runOpen(const QString &sql, const QString &keyOrder)
{
    // The old result is dropped before a new snapshot is taken, which releases the old snapshot
    // first.
    forgetResult();
    // The snapshot is taken before anything is prepared on it, so a failure gives it back
    // (after the statements prepared on it are gone).
    SnapGuard sg{m_conn, m_conn->openSnapshot()};
    Connection::Snapshot *snap = sg.s;
    int first = 0;
    std::unique_ptr<EngineStatement> read = prepareRead(snap, sql, first);
    // A sort: the row ids in order, then the rows of each batch of them (see SortedRead).
    if (!keyOrder.isEmpty()) {
        // A database sort reads row ids, so it needs a result that took the identity column.
        if (!first)
            throw DbError(u"%1：此查询结果不可由数据库排序"_s.arg(objectName()), sql);
        // The count taken of this statement, if any, sizes the keys' store at once.
        const size_t expected = m_counted.first == sql ? size_t(std::max(m_counted.second, 0)) : 0;
        const QString rowid = m_conn->sessionOf(snap)->rowIdColumn();
        m_sorted = std::make_unique<SortedRead>(*m_conn, snap, sql, withRowid(sql, rowid), keyOrder, expected, m_params);
        // The sorted read prepares its own statements, so this one goes at once.
        read.reset();
    }
    // The statement read from stays open for the rows not read yet; the others go.
    if (!m_sorted)
        m_pending = std::move(read);
    m_pendingFirst = first;
    // The dataset now owns the snapshot, and the guard holds nullptr. notePending makes coming
    // writes and the closing connection reach this result.
    m_snapshot = std::exchange(sg.s, nullptr);
    m_conn->notePending(this, true);
    try {
        // The first batch is read without rowsFetched, since emitReset below covers it.
        fetchRows(FetchBatch, false);
    } catch (...) {
        // fetchRows has already released the statement and snapshot on failure. Here the partial
        // rows and fields go before rethrowing.
        m_rows.clear();
        m_unreadable = m_unreadableNew = false;
        m_fields.clear();
        m_table.clear();
        throw;
    }
    // The cursor is on the first row, or -1 with eof set when the result is empty.
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(Browse);
    emitReset();
}

void Dataset::failReading(const QString &message, const QByteArray &state) const
{
    const QString sql = sqlText();
    // The statement and snapshot are released before throwing, so a failed read holds neither.
    dropPending();
    throw DbError(message, sql, state);
}

void Dataset::fetchRows(size_t upto, bool notify) const
{
    // upto is a total row count, not a number of rows more.
    if (!canFetchMore() || m_rows.size() >= upto)
        return;
    const size_t before = m_rows.size();
    if (m_sorted) {
        fetchSorted(upto);
    } else {
        EngineStatement &st = *m_pending;
        const int first = m_pendingFirst;
        const int n = fieldCount();
        // values holds n + first entries; with first = 1, values[0] is the row id.
        std::vector<EngineValue> values(size_t(n + first));
        QByteArray buf;
        EngineStatement::Step step = EngineStatement::Row;
        try {
            while (m_rows.size() < upto && (step = st.step()) == EngineStatement::Row) {
                buf.clear();
                st.values(0, n + first, values.data());
                // A false return marks an unstorable field, which is later found by its OutOfRange
                // tag.
                if (!RowStore::appendValues(buf, values.data() + first, n))
                    m_unreadable = m_unreadableNew = true;
                // Read-only results store row id 0.
                m_rows.append(first ? values[0].integer : 0, buf.constData(), size_t(buf.size()));
            }
        } catch (...) {
            dropPending();
            throw;
        }
        // Done releases the statement and snapshot. Any other end throws the engine's message.
        if (step != EngineStatement::Row) {
            if (step != EngineStatement::Done)
                failReading(st.errorMessage(), st.errorState());
            dropPending();
        }
    }
    if (notify && m_rows.size() > before) {
        auto *self = const_cast<Dataset *>(this);
        // While controls are disabled, this is folded into the single reset that enableControls
        // emits.
        if (m_disabled)
            m_pendingReset = true;
        else
            emit self->rowsFetched(int(before), int(m_rows.size()) - 1);
    }
    // Emitted after every fetch while new unreadable fields wait, until takeUnreadable clears the
    // flag.
    if (m_unreadableNew)
        emit const_cast<Dataset *>(this)->unreadableRead();
}

bool Dataset::isUnreadable(int row, int col) const
{
    if (!m_unreadable || row < 0 || size_t(row) >= m_rows.size() || col < 0 || col >= fieldCount())
        return false;
    return m_rows.tagOf(size_t(row), col) == RowStore::Field::OutOfRange;
}

QList<Dataset::Unreadable> Dataset::takeUnreadable() const
{
    QList<Unreadable> out;
    if (!m_unreadableNew)
        return out;
    m_unreadableNew = false;
    for (size_t row = 0; row < m_rows.size(); ++row)
        for (int c = 0; c < fieldCount(); ++c)
            if (m_rows.tagOf(row, c) == RowStore::Field::OutOfRange)
                out << Unreadable{int(row), c};
    return out;
}

QString Dataset::unreadableMessage(int row, int col) const
{
    // Rows are shown counted from 1.
    return u"第%1行的“%2”"_s.arg(row + 1).arg(fieldName(col)) + Decimal::rangeText() + u"，请先修改该行！"_s;
}

Decimal Dataset::checkedDec(const QString &name) const
{
    const int col = fieldIndex(name);
    // An unknown name goes to value(name), which throws DbError.
    return col < 0 ? toDecimal(value(name)) : checkedDec(col);
}

Decimal Dataset::checkedDec(int col) const
{
    // Only in Browse; while editing, value() returns the buffer instead.
    if (m_state == Browse && isUnreadable(m_cur, col))
        throw DecimalError(unreadableMessage(m_cur, col));
    return toDecimal(value(col));
}

void Dataset::fetchAll() const { fetchRows(std::numeric_limits<size_t>::max()); }

void Dataset::fetchSorted(size_t upto) const
{
    const int n = fieldCount();
    std::vector<EngineValue> values(size_t(n + 1));
    QByteArray buf;
    std::vector<qint64> ids;
    // When nextIds reports no more ids, dropPending resets m_sorted, and that ends the loop.
    while (m_sorted && m_rows.size() < upto) {
        ids.clear();
        bool more = false;
        try {
            more = m_sorted->nextIds(std::min<size_t>(SortedRead::Batch, upto - m_rows.size()), ids);
        } catch (const DbError &e) {
            failReading(e.message(), e.state());
        }
        if (!ids.empty()) {
            EngineStatement &st = m_sorted->rowsOf(ids);
            // Rows come back in the engine's order. They are matched by id and appended in the
            // order of ids; an id with no row returned is skipped.
            QHash<qint64, QByteArray> found;
            found.reserve(qsizetype(ids.size()));
            EngineStatement::Step step;
            try {
                while ((step = st.step()) == EngineStatement::Row) {
                    buf.clear();
                    st.values(0, n + 1, values.data());
                    if (!RowStore::appendValues(buf, values.data() + 1, n))
                        m_unreadable = m_unreadableNew = true;
                    found.insert(values[0].integer, QByteArray(buf.constData(), buf.size()));
                }
            } catch (...) {
                dropPending();
                throw;
            }
            if (step != EngineStatement::Done)
                failReading(st.errorMessage(), st.errorState());
            // The batch statement is reset so the next batch can run it again.
            st.reset();
            for (qint64 id : ids) {
                auto it = found.constFind(id);
                if (it != found.cend())
                    m_rows.append(id, it->constData(), size_t(it->size()));
            }
        }
        if (!more)
            dropPending();
    }
}

void Dataset::dropPending() const
{
    if (!m_pending && !m_sorted)
        return;
    m_pending.reset();
    m_sorted.reset();
    // The statements are reset before the snapshot they were prepared on is released.
    m_conn->releaseSnapshot(std::exchange(m_snapshot, nullptr));
    m_conn->notePending(const_cast<Dataset *>(this), false);
}

void Dataset::writeComing()
{
    // A result read from a snapshot keeps its rows whatever is written.
    if (!m_snapshot)
        fetchAll();
}

void Dataset::writeUndone()
{
    // A closed dataset is left closed.
    if (isOpen())
        refresh();
}

void Dataset::connectionClosing() { dropPending(); }

void Dataset::close()
{
    if (m_state == Inactive)
        return;
    dropPending();
    m_rows.clear();
    m_unreadable = m_unreadableNew = false;
    // The row store's memory is freed as well, not just emptied.
    m_rows.shrink();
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

void Dataset::reopen(const Query &q)
{
    // Controls are disabled so the resets from close and open become one at enableControls. The
    // catch re-enables them, so the counter stays balanced.
    disableControls();
    try {
        close();
        m_sql = q.lines;
        m_params = q.values;
        // The stored count belongs to the old text.
        m_counted = {};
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
    // The position and sort are kept here, because runOpen clears them through forgetResult.
    qint64 rid = currentRowid();
    int cur = m_cur;
    QString sort = m_sort;
    QString sortedSql = m_sortedSql;
    QString sortedOrder = m_sortedOrder;
    disableControls();
    try {
        // Set directly, so no Inactive state is announced between the two results.
        m_state = Inactive;
        // A database sort runs again with its own statement and key order. A sort kept only in
        // m_sort is applied again through sortBy.
        runOpen(sortedSql.isEmpty() ? sqlText() : sortedSql, sortedOrder);
        if (!sortedSql.isEmpty()) {
            m_sort = sort;
            m_sortedSql = sortedSql;
            m_sortedOrder = sortedOrder;
        } else if (!sort.isEmpty()) {
            sortBy(sort);
        }
        // The same row id is tried first. If it is absent, or the result is read-only (id 0), the
        // old index is used, clamped: index 7 with 5 rows gives 4.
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
    // The dataset is closed and its text replaced; the return value is exec's count of changed
    // rows.
    close();
    m_sql = QStringList{text};
    return execSql();
}

int Dataset::execSql()
{
    close();
    int n = m_conn->exec(sqlText());
    // Registered so that a rollback of this work reaches writeUndone.
    m_conn->noteWrite(this);
    return n;
}

QVariant Dataset::value(int col) const
{
    // A bad column throws here, while valueAt returns a null QVariant instead.
    if (col < 0 || col >= fieldCount())
        throw DbError(u"%1：没有第 %2 列"_s.arg(objectName()).arg(col));
    if (m_state == Edit || m_state == Insert)
        return m_buffer.value(col);
    if (m_cur < 0)
        return {};
    return m_rows.value(size_t(m_cur), col);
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
    // Rows are read on demand up to the one asked for. A row past the whole result gives an
    // invalid QVariant.
    if (row >= 0 && size_t(row) >= m_rows.size())
        fetchRows(size_t(row) + 1);
    if (row < 0 || size_t(row) >= m_rows.size() || col < 0 || col >= fieldCount())
        return {};
    if (row == m_cur && (m_state == Edit || m_state == Insert))
        return m_buffer.value(col);
    return m_rows.value(size_t(row), col);
}

QString Dataset::toText(const QVariant &v) { return Values::text(v); }

Decimal Dataset::toDecimal(const QVariant &v) { return Values::decimal(v); }

QVariant Dataset::normalize(int col, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const FieldInfo &f = m_fields[size_t(col)];
    const int dec = qMetaTypeId<Decimal>();
    // Number fields become Decimal: "12.5" is parsed, blank text becomes null, and text that is
    // not a number throws.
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
        // A Decimal is rounded by round0, and its raw value divided by Decimal::Scale.
        if (v.typeId() == dec)
            return QVariant::fromValue<qlonglong>(v.value<Decimal>().round0().raw() / Decimal::Scale);
        bool ok;
        qlonglong x = v.toString().trimmed().toLongLong(&ok);
        // Text that is not an integer is kept as text.
        return ok ? QVariant::fromValue(x) : QVariant(v.toString());
    }
    // Other fields hold text: a Decimal becomes its string, strings and byte arrays stay, and
    // everything else goes through Values::text.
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
    // A change made while disabled is announced later by enableControls, if a reset is pending.
    if (!m_disabled)
        emit stateChanged(int(s));
}

void Dataset::append()
{
    requireEditable();
    // The new row goes after the whole result: read the rest of this one first.
    fetchAll();
    // Other lazy results read their rest before this dataset writes; an open edit is posted before
    // the new row starts.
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
    // The buffer is a copy of the current row. value() reads it until post or cancel.
    m_buffer = m_rows.values(size_t(m_cur), fieldCount());
    setState(Edit);
}

void Dataset::setField(const QString &name, const QVariant &value)
{
    // setField in Browse starts an edit; on an inactive or read-only dataset requireEditable
    // throws.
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
    // Lazy results read their rest before the write. post in Browse does nothing.
    m_conn->flushPending();
    const QString quotedTable = u'"' + m_table + u'"';
    if (m_state == Insert)
        postInsert(quotedTable);
    else
        postEdit(quotedTable);
}

void Dataset::postInsert(const QString &quotedTable)
{
    // The statement depends only on which columns are set: keep one per set.
    // One flag per column: given (a table column with a value) or not.
    QByteArray given(fieldCount(), '\0');
    int idCol = -1;
    for (int c = 0; c < fieldCount(); ++c) {
        const FieldInfo &f = m_fields[size_t(c)];
        // The id field is recognised by its table column being named "id", in any case.
        if (f.origin.size() == 2 && f.origin.compare(u"id"_s, Qt::CaseInsensitive) == 0)
            idCol = c;
        // Only table columns with a non-null value are written; null ones are left to the table's
        // defaults. With three columns where only the first and third are set, the key is {1,0,1},
        // giving INSERT INTO "t" ("a","c") VALUES (?,?).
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
    EngineStatement &st = *m_conn->cached(sql);
    // An unset id gets 0 here so the row encodes an integer; it is not bound, since it is not
    // given.
    if (idCol >= 0 && m_buffer[idCol].isNull())
        m_buffer[idCol] = QVariant::fromValue<qlonglong>(0);   // placeholder, set below
    QByteArray enc = RowStore::encode(m_buffer);
    // Bind straight from the encoded row: each text is converted once (and stays put
    // until the statement has run).
    {
        const char *p = enc.constData();
        RowStore::Field f;
        for (int c = 0, i = 1; c < fieldCount(); ++c) {
            p = RowStore::readField(p, f);
            if (!given[c])
                continue;
            switch (f.tag) {
            case RowStore::Field::Integer: st.bindInteger(i++, f.number); break;
            case RowStore::Field::Decimal: st.bindReal(i++, Decimal::fromRaw(f.number).toDouble()); break;
            case RowStore::Field::Text: st.bindText(i++, f.bytes, f.size, false); break;
            case RowStore::Field::Blob: st.bindBlob(i++, f.bytes, f.size, false); break;
            default: st.bindNull(i++); break;
            }
        }
    }
    write(st, sql);
    // Cleared once the statement has run, because the bound texts point into enc.
    st.clearBindings();
    // The engine's row id becomes the new row's identity in m_rows.
    qint64 rid = m_conn->lastInsertRowid();
    if (idCol >= 0 && !given[idCol]) {
        // The counter the engine gave takes the placeholder's place.
        m_buffer[idCol] = QVariant::fromValue<qlonglong>(rid);
        enc = RowStore::encode(m_buffer);
    }
    // The row goes at the end, which is why append read the whole result first.
    m_rows.append(rid, enc.constData(), size_t(enc.size()));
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
}

// Writes the columns that changed, by the row's identity.
void Dataset::postEdit(const QString &quotedTable)
{
    const size_t row = size_t(m_cur);
    QVariantList old = m_rows.values(row, fieldCount());
    QStringList sets;
    QVariantList vals;
    for (int c = 0; c < fieldCount(); ++c) {
        const FieldInfo &f = m_fields[size_t(c)];
        if (f.origin.isEmpty())
            continue;
        const QVariant &nv = m_buffer[c];
        // A field is skipped when both values are null, or when both compare equal with the same
        // type. A qlonglong 5 beside a Decimal 5 is therefore still written.
        if (nv.isNull() == old[c].isNull() && (nv.isNull() || compareValues(nv, old[c]) == 0
                                               && nv.typeId() == old[c].typeId()))
            continue;
        sets << u'"' + f.origin + u"\"=?"_s;
        vals << nv;
    }
    if (!sets.isEmpty()) {
        // The text depends on which fields changed, so the connection caches one statement per
        // combination.
        QString sql = u"UPDATE %1 SET %2 WHERE %3=?"_s.arg(quotedTable, sets.join(u','), m_conn->engine()->rowIdColumn());
        EngineStatement &st = *m_conn->cached(sql);
        int i = 1;
        for (const QVariant &v : std::as_const(vals))
            Connection::bindValue(st, i++, v);
        // The row id takes the last parameter, after the changed values.
        st.bindInteger(i, m_rows.rowid(row));
        write(st, sql);
        m_rows.replace(row, RowStore::encode(m_buffer));   // the old bytes stay until the result goes
    }
    m_buffer.clear();
    setState(Browse);
    if (!m_disabled)
        emit rowChanged(m_cur);
    else
        m_pendingReset = true;
}

void Dataset::write(EngineStatement &st, const QString &sql)
{
    if (st.step() != EngineStatement::Done) {
        st.reset();
        // The reset comes first; fail then throws DbError with the engine's message.
        m_conn->fail(sql);
    }
    st.reset();
    // Registered for rollback, then the table is noted with this dataset as origin, so its own
    // tablesChanged ignores it. announceChanges tells the listeners outside a transaction.
    m_conn->noteWrite(this);
    m_conn->noteChanged(m_table.toLower(), this);
    m_conn->announceChanges();
}

void Dataset::cancel()
{
    if (m_state != Edit && m_state != Insert)
        return;
    // A cancelled insert leaves no row behind; a cancelled edit shows the stored row again.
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
    // During an insert only the unposted row is dropped; nothing is deleted.
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_state == Edit)
        cancel();
    if (m_cur < 0)
        throw DbError(u"%1：没有可删除的记录"_s.arg(objectName()));
    EngineStatement &st = *m_conn->cached(u"DELETE FROM \"%1\" WHERE %2=?"_s.arg(m_table, m_conn->engine()->rowIdColumn()));
    st.bindInteger(1, m_rows.rowid(size_t(m_cur)));
    // This text only names the table in an error.
    write(st, u"DELETE FROM "_s + m_table);
    int row = m_cur;
    m_rows.erase(size_t(row));
    // The cursor stays at the same index, moves to the new last row, or becomes -1 when none is
    // left.
    m_cur = m_rows.empty() ? -1 : std::min(row, int(m_rows.size()) - 1);
    if (!m_disabled) {
        emit rowRemoved(row);
        emit currentChanged(m_cur);
    } else {
        m_pendingReset = true;
    }
}

int Dataset::resultCount() const
{
    // A fully read result is counted in memory. Otherwise the count runs on the same snapshot, so
    // it matches the rows this result will give.
    if (!canFetchMore())
        return int(m_rows.size());
    // The result without its ordering: the engine counts through an index where it can.
    const QString sql = sqlText();
    const qsizetype order = SqlText::ordering(sql).at;
    const QString unordered = order >= 0 ? sql.left(order) : sql;
    std::unique_ptr<EngineStatement> st =
        m_conn->prepareOn(m_snapshot, u"SELECT count(*) FROM ("_s + unordered + u"\n)"_s);
    bindParams(*st);
    if (st->step() != EngineStatement::Row)
        throw DbError(st->errorMessage(), sql, st->errorState());
    const int n = int(st->columnInteger(0));
    // Stored for runOpen, which sizes a sorted read's keys when the texts match.
    m_counted = {unordered, n};
    return n;
}

void Dataset::enableControls()
{
    // Disabling nests: only the outermost enable emits, and only when something was held back.
    if (m_disabled > 0 && --m_disabled == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit stateChanged(int(m_state));
        emit reset();
        emit currentChanged(m_cur);
    }
}

void Dataset::emitReset()
{
    // Deferred like the other signals while controls are disabled.
    if (m_disabled) {
        m_pendingReset = true;
        return;
    }
    emit reset();
    emit currentChanged(m_cur);
}

void Dataset::emitCurrent()
{
    // A held-back current change becomes a full reset at enableControls.
    if (m_disabled) {
        m_pendingReset = true;
        return;
    }
    emit currentChanged(m_cur);
}
