/*
 * Implements the goods fixture's out-of-line helpers: goods inserts one sp row through the
 * fixture's connection, and the readers turn stored or loaded values into text so tests can
 * compare plain string lists, either straight from a table in id order or from the rows a dataset
 * holds.
 */
#include "GoodsFixture.h"

using namespace Qt::StringLiterals;

void GoodsFx::goods(const QString &txm, const QString &ppgg, const QString &dw, const QString &lb,
                    const QString &xj, const QString &ztbj)
{
    // The price is a number the tests write (spliced as one).
    db.dm()->connection.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,slt,jet,jfjs,ms,bz,ztbj) "
                             u"VALUES (?,?,?,?,5,%1,2,4.5,9,1,0.05,0.1,'desc','',?)"_s.arg(xj),
                             {txm, ppgg, dw, lb, ztbj});
}

QStringList GoodsFx::column(const QString &table, const QString &col, const QString &where)
{
    QStringList out;
    // Nulls become "null" so a test can tell them apart from empty text.
    for (const QVariantList &r : dm()->connection.rows(u"SELECT %1 FROM %2 %3 ORDER BY id"_s.arg(col, table, where)))
        out << (r[0].isNull() ? u"null"_s : Dataset::toText(r[0]));
    return out;
}

QStringList GoodsFx::shown(Dataset *ds, const QString &col)
{
    QStringList out;
    const int c = ds->fieldIndex(col);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << Dataset::toText(ds->valueAt(r, c));
    return out;
}
