/*
 * Sorts an open result by field names. compareValues gives the in-memory order: nulls first, then
 * numbers compared by value, then other values compared as text. sortBy turns a text such as "Name
 * DESC, Qty" into keys and quoted ORDER BY terms, posts a pending change and remembers the current
 * row id. A result from a table that has its own ORDER BY, or no row limit, is opened again sorted
 * by the engine. Any other result is read whole and reordered in memory. Both ways find the
 * remembered row again and emit a reset.
 */
#include "Dataset.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include <algorithm>

using namespace Qt::StringLiterals;

// Sorting an open result (the title-click sort): a one-table statement is read again in
// the new order through its row ids (SortedRead), any other result is sorted in memory.

int Dataset::compareValues(const QVariant &a, const QVariant &b)
{
    bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int dec = qMetaTypeId<Decimal>();
    auto isNum = [dec](const QVariant &v) { return v.typeId() == dec || v.typeId() == QMetaType::LongLong; };
    bool ak = isNum(a), bk = isNum(b);
    if (ak && bk) {
        Decimal x = Dataset::toDecimal(a), y = Dataset::toDecimal(b);
        // Decimals and long long values are both converted through toDecimal, so the two kinds
        // compare by value.
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ak != bk)
        return ak ? -1 : 1;
    return a.toString().compare(b.toString());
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
        // "Name desc" splits into Name and desc; a missing second word reads as empty, which means
        // ascending.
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
    const SqlText::Ordering order = SqlText::ordering(sql);
    // Only when the result comes from a table and the engine can reorder it without changing which
    // rows it returns.
    if (!m_table.isEmpty() && (order.at >= 0 || !SqlText::limitsRows(sql))) {
        // The statement's own ORDER BY terms are kept and put after the new keys, so they break
        // ties.
        const QString ownOrder = order.at >= 0 ? sql.mid(order.termsAt).trimmed() : QString();
        const QString base = order.at >= 0 ? sql.left(order.at) : sql;
        auto keys = [&](const QString &last) {
            // With terms "Name" DESC and no own order, the order is "Name" DESC, __rid__.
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
                sortedSql = base + u"\nORDER BY "_s + keys(m_conn->engine()->rowIdColumn());
                sortedOrder.clear();
                runOpen(sortedSql);
            }
            m_sort = sortText;
            m_sortedSql = sortedSql;
            m_sortedOrder = sortedOrder;
            // The remembered row is searched for only among the rows read after reopening.
            for (size_t r = 0; r < m_rows.size(); ++r)
                if (m_rows.rowid(r) == rid) {
                    setCurrentIndex(int(r));
                    break;
                }
            emitReset();
        } catch (...) {
            // Controls are enabled again on failure too, and the error is passed on to the caller.
            enableControls();
            throw;
        }
        enableControls();
        return;
    }

    // Sorting in memory needs every row, so all remaining rows are read first.
    fetchAll();
    std::vector<std::pair<QVariantList, size_t>> items;
    items.reserve(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        QVariantList k;
        for (const Key &key : keys)
            k << m_rows.value(r, key.col);
        items.emplace_back(std::move(k), r);
    }
    // A stable sort keeps rows with equal keys in their present order. A descending key flips the
    // comparison for that key only.
    std::stable_sort(items.begin(), items.end(), [&keys](const auto &a, const auto &b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            int c = compareValues(a.first[int(i)], b.first[int(i)]);
            if (c != 0)
                return keys[i].desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<size_t> rows;
    rows.reserve(items.size());
    for (const auto &it : items)
        rows.push_back(it.second);
    m_rows.reorder(rows);
    m_sort = sortText;
    // The cursor is set directly, without posting or a per-row signal. It goes to the remembered
    // row, or to row 0 if that row is gone.
    m_cur = -1;
    for (int r = 0; r < recordCount(); ++r)
        if (m_rows.rowid(size_t(r)) == rid) { m_cur = r; break; }
    if (m_cur < 0 && !m_rows.empty())
        m_cur = 0;
    emitReset();
}
