/*
 * Turns every table of the schema into text lines and compares two such lists. rows reads the
 * tables in Schema::tableNames order, each sorted by rowid and numbered from 1, so the same data
 * always gives the same lines. difference compares sets, so it ignores order and repeated lines.
 */
#include "TableDump.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include <QSet>

using namespace Qt::StringLiterals;

namespace TableDump {
QStringList rows(Connection &c, const QStringList &skip)
{
    QStringList out;
    for (const QString &table : Schema::tableNames()) {
        Statement st(c, u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table));
        int n = 0;
        while (st.next()) {
            QStringList cols;
            for (int col = 0; col < st.columnCount(); ++col) {
                const QString name = st.columnName(col);
                if (!skip.contains(name))
                    cols << name + u'=' + st.text(col);
            }
            // The number is the row's place in rowid order, not its rowid.
            out << u"%1 %2: %3"_s.arg(table).arg(++n).arg(cols.join(u" | "_s));
        }
    }
    return out;
}

QStringList difference(const QStringList &before, const QStringList &after)
{
    const QSet<QString> b(before.cbegin(), before.cend()), a(after.cbegin(), after.cend());
    QStringList out;
    for (const QString &l : after)
        if (!b.contains(l))
            out << u"+ "_s + l;
    for (const QString &l : before)
        if (!a.contains(l))
            out << u"- "_s + l;
    return out;
}
} // namespace TableDump
