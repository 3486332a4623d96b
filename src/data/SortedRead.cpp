/*
 * Reads a one-table result in a given order by first getting its row ids in that order and then
 * fetching whole rows a batch of ids at a time. The constructor picks the path: when the order is
 * plain columns and the engine would sort the whole result, only the ids and key columns are read
 * and sorted by KeySort; otherwise a statement returning the ids in the engine's order is kept and
 * stepped. Callers alternate nextIds and rowsOf, and every statement is prepared on the same
 * snapshot.
 */
#include "SortedRead.h"
#include "data/Engine.h"
#include "KeySort.h"
#include "data/SqlText.h"
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {
// The statement reading the row id and the key columns. A "SELECT * FROM" names the
// table's columns as they are, so they are selected from it directly, which lets the
// engine read them from an index that holds them.
QString keysStatement(const QString &sql, const QString &withRowid, QStringList columns, const QString &rowid)
{
    // For "SELECT * FROM spxx WHERE …" with order "mc, __rid__" this yields "SELECT <rowid>, mc,
    // <rowid> FROM spxx WHERE …", where <rowid> is the session's row id column, since __rid__
    // exists only in the wrapped form.
    const qsizetype from = SqlText::afterSelectAllFrom(sql);
    if (from < 0)
        return u"SELECT __rid__, "_s + columns.join(u", "_s) + u" FROM ("_s + withRowid + u"\n)"_s;
    for (QString &c : columns)
        if (c == u"__rid__"_s)
            c = rowid;
    return u"SELECT "_s + rowid + u", "_s + columns.join(u", "_s) + u" FROM "_s + sql.mid(from);
}
} // namespace

SortedRead::SortedRead(Connection &c, Connection::Snapshot *snap, const QString &sql, const QString &withRowid,
                       const QString &order, size_t expected, const QVariantList &params)
{
    // Binds the caller's parameters from 1 onward; a failed bind throws with the statement's SQL.
    auto bound = [&](std::unique_ptr<EngineStatement> st) {
        int i = 1;
        for (const QVariant &v : params)
            if (!Connection::bindValue(*st, i++, v))
                throw DbError(st->errorMessage(), sql);
        return st;
    };
    Engine *session = c.sessionOf(snap);
    const QString ordered = u"SELECT __rid__ FROM ("_s + withRowid + u"\n) ORDER BY "_s + order;
    std::vector<bool> descending;
    const QStringList columns = SqlText::plainColumns(order, descending);
    // An empty column list means the order is not plain columns, so KeySort cannot sort by it.
    if (!columns.isEmpty() && session->sortsWholeResult(ordered)) {
        std::unique_ptr<EngineStatement> keys =
            bound(c.prepareOn(snap, keysStatement(sql, withRowid, columns, session->rowIdColumn())));
        bool complete = false;
        {
            // The guard turns readOnce off again even when KeySort throws.
            struct Once {
                Connection &c;
                Connection::Snapshot *s;
                ~Once() { c.readOnce(s, false); }
            } once{c, snap};
            c.readOnce(snap, true);
            m_ids = KeySort::rowids(*keys, descending, complete, expected);
        }
        if (!complete)
            throw DbError(keys->errorMessage(), sql, keys->errorState());
        m_idsRead = true;
        // The keys of a large result took megabytes for a moment: give them back to the
        // system rather than keep them in the heap for good.
        malloc_trim(0);
    } else {
        m_ordered = bound(c.prepareOn(snap, ordered));
    }
    QStringList marks;
    for (int i = 0; i < Batch; ++i)
        marks << u"?"_s;
    m_byRowid = bound(c.prepareOn(snap, u"SELECT * FROM ("_s + withRowid + u"\n) WHERE __rid__ IN ("_s
                                            + marks.join(u',') + u")"_s));
    // The Batch id markers follow the caller's parameters, so the lookup binds them from here.
    m_firstId = int(params.size()) + 1;
}

SortedRead::~SortedRead() = default;

bool SortedRead::nextIds(size_t count, std::vector<qint64> &ids)
{
    if (m_idsRead) {
        for (size_t n = 0; n < count && m_idAt < m_ids.size(); ++n)
            ids.push_back(m_ids[m_idAt++]);
        // True only while sorted ids remain after this call.
        return m_idAt < m_ids.size();
    }
    // Ids already pushed are kept when Done returns false, so the caller uses them before
    // stopping.
    for (size_t n = 0; n < count; ++n) {
        switch (m_ordered->step()) {
        case EngineStatement::Row:
            ids.push_back(m_ordered->columnInteger(0));
            break;
        case EngineStatement::Done:
            return false;
        case EngineStatement::Failed:
            throw DbError(m_ordered->errorMessage(), {}, m_ordered->errorState());
        }
    }
    return true;
}

EngineStatement &SortedRead::rowsOf(const std::vector<qint64> &ids)
{
    EngineStatement &st = *m_byRowid;
    st.reset();
    // Slots past the given ids get NULL, which matches no row in IN, so a short last batch reads
    // only its own ids.
    for (int i = 0; i < Batch; ++i) {
        if (size_t(i) < ids.size())
            st.bindInteger(m_firstId + i, ids[size_t(i)]);
        else
            st.bindNull(m_firstId + i);
    }
    return st;
}
