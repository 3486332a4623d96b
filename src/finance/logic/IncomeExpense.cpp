/*
 * Writes the shop's other income and expense entries to szfx, sums the se and ze columns of a
 * loaded dataset, and checks or adds item pairs in szxm. Both writes run inside Posting::run on
 * the data module's connection. The row's rowid is taken from the connection within that run.
 * addItem uses itemExists inside the same run, so the check and the insert happen together.
 */
#include "IncomeExpense.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace IncomeExpense {

qint64 save(DataModule &dm, Mode mode, const Entry &e)
{
    // The category is checked before any statement is built, so a bad entry writes nothing.
    if (e.lb != Income && e.lb != Expense)
        throw std::invalid_argument("income or expense category expected");
    Connection &c = dm.connection;
    qint64 rowid = e.row;
    Posting::run(c, [&](int) {
        // Both statements bind the same seven columns in the same order; only UPDATE takes an
        // eighth value, the rowid.
        Statement st(c, mode == Mode::New ? u"INSERT INTO szfx (rq, jsr, lb, xm, se, ze, bz) VALUES (?,?,?,?,?,?,?)"_s
                                          : u"UPDATE szfx SET rq=?, jsr=?, lb=?, xm=?, se=?, ze=?, bz=? WHERE rowid=?"_s);
        st.bind(1, e.rq.toString(u"yyyy-MM-dd"_s)).bind(2, e.jsr).bind(3, e.lb).bind(4, e.xm);
        // Only the column matching the category gets the amount; the other gets a default Decimal,
        // so re-saving an expense as income clears ze.
        st.bind(5, e.lb == Income ? e.amount : Decimal()).bind(6, e.lb == Expense ? e.amount : Decimal()).bind(7, e.bz);
        if (mode == Mode::Modify)
            st.bind(8, e.row);
        st.run();
        // A new row's rowid is read right after its insert, still inside the run; a modified row
        // keeps e.row as the result.
        if (mode == Mode::New)
            rowid = c.lastInsertRowid();
    });
    return rowid;
}

Totals ofRows(const Dataset &ds)
{
    Totals t;
    // A closed dataset gives zero totals rather than reading fields.
    if (!ds.isOpen())
        return t;
    // The column indexes are looked up once; each row then adds its se to income and its ze to
    // expense.
    const int se = ds.fieldIndex(u"se"_s), ze = ds.fieldIndex(u"ze"_s);
    const int n = ds.recordCount();
    for (int r = 0; r < n; ++r) {
        t.income += Dataset::toDecimal(ds.valueAt(r, se));
        t.expense += Dataset::toDecimal(ds.valueAt(r, ze));
    }
    return t;
}

bool itemExists(DataModule &dm, const QString &lb, const QString &xm)
{
    return dm.connection.exists(u"SELECT 1 FROM szxm WHERE lb=? AND xm=?"_s, {lb, xm});
}

qint64 addItem(DataModule &dm, const QString &lb, const QString &xm)
{
    qint64 added = 0;
    Posting::run(dm.connection, [&](int) {
        // An existing pair leaves added at 0, which is what the caller gets back.
        if (itemExists(dm, lb, xm))
            return;
        dm.connection.exec(u"INSERT INTO szxm (lb, xm) VALUES (?, ?)"_s, {lb, xm});
        added = dm.connection.lastInsertRowid();
    });
    return added;
}

} // namespace IncomeExpense
