/*
 * Builds totals lines in two ways: over() asks the database for a single row of column sums under
 * the given conditions and turns each sum into its shortest decimal text, while ofRows() adds the
 * named fields over every record already loaded in an open dataset, using exact Decimal
 * arithmetic.
 */
#include "Sums.h"
#include "data/Dataset.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace Sums {
QStringList over(const QString &table, const QStringList &columns, const Query &conditions)
{
    QStringList sums;
    for (const QString &c : columns)
        sums << u"sum("_s + c + u')';
    // With table t and columns {a, b}, this gives "SELECT sum(a),sum(b) FROM t", followed by the
    // condition lines, one per line.
    const QStringList lines = QStringList{u"SELECT "_s + sums.join(u',') + u" FROM "_s + table} + conditions.lines;
    QList<QVariantList> rows;
    try {
        rows = DM1->connection.rows(lines.join(u'\n'), conditions.values);
    } catch (const DecimalError &) {
        // A sum beyond the range (an amount stored beyond it): no total shown, and the
        // list, which says which row is wrong, still opens.
        return QStringList(columns.size(), QString());
    }
    QStringList out;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = rows.isEmpty() ? QVariant() : rows.first().value(i);
        // When no rows match, the sum comes back NULL (or there is no row at all), and the total
        // reads "0".
        out << (v.isNull() ? u"0"_s : Dataset::toDecimal(v).toString());
    }
    return out;
}

QList<Decimal> ofRows(const Dataset &ds, const QStringList &fields)
{
    // Starts with one zero per field, so a closed dataset yields all zeros.
    QList<Decimal> out(fields.size());
    if (!ds.isOpen())
        return out;
    QList<int> cols;
    for (const QString &f : fields)
        cols << ds.fieldIndex(f);
    const int n = ds.recordCount();
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i] >= 0)
                out[i] += Dataset::toDecimal(ds.valueAt(r, cols[i]));
    return out;
}
} // namespace Sums
