/*
 * Keeps the current row of the dataset and moves it among the rows read so far, reading more rows
 * when a move goes past them. setCurrentIndex is the one place the current row changes. It posts a
 * pending edit or insert before the move and then reports the new row. next and prior set the end
 * and start flags when there is no row to move to. locate and gotoRowid scan from the first row,
 * reading on only until they find a match.
 */
#include "Dataset.h"

// The cursor: the current row and moving it. Moving past the rows read so far reads on.

void Dataset::setCurrentIndex(int row)
{
    // Asking for a row past those read first tries to read up to it. For example, row 5 with 3
    // rows read calls fetchRows(6).
    if (row >= 0 && size_t(row) >= m_rows.size())
        fetchRows(size_t(row) + 1);
    if (m_rows.empty()) {
        row = -1;
    } else {
        // Out-of-range rows are pinned to the ends. For example, row 10 with 6 rows becomes 5, and
        // -3 becomes 0.
        row = std::clamp(row, 0, int(m_rows.size()) - 1);
    }
    m_eof = m_bof = false;
    if (row == m_cur)
        return;
    // A pending change is posted while it still belongs to the row it was made on.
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
        // The end flag is set only after trying to read more found nothing.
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
    for (int r = 0; size_t(r) < m_rows.size() || (canFetchMore() && (fetchMore(), size_t(r) < m_rows.size())); ++r) {
        if (toText(valueAt(r, col)) == value) {
            setCurrentIndex(r);
            return true;
        }
    }
    return false;
}

qint64 Dataset::currentRowid() const
{
    // With no current row the result is 0.
    return m_cur >= 0 && size_t(m_cur) < m_rows.size() ? m_rows.rowid(size_t(m_cur)) : 0;
}

bool Dataset::gotoRowid(qint64 rowid)
{
    for (int r = 0; size_t(r) < m_rows.size() || (canFetchMore() && (fetchMore(), size_t(r) < m_rows.size())); ++r) {
        if (m_rows.rowid(size_t(r)) == rowid) {
            setCurrentIndex(r);
            return true;
        }
    }
    return false;
}
