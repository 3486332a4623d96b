#include "IncomeExpense.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace IncomeExpense {

void save(DataModule &dm, Mode mode, const Entry &e)
{
    if (e.lb != Income && e.lb != Expense)
        throw std::invalid_argument("income or expense category expected");
    Dataset *ds = dm.incomeExpenses;
    const QVariant amount = QVariant::fromValue(e.amount);
    const QVariant none = QVariant::fromValue(Decimal());
    try {
        if (mode == Mode::New) {
            if (!ds->isOpen())
                ds->reopen(QStringList{u"SELECT * FROM szfx"_s, u"where rq='刷新数据'"_s});
            ds->append();
        } else {
            ds->edit();
        }
        ds->setField(u"rq"_s, e.rq.toString(u"yyyy-MM-dd"_s));
        ds->setField(u"jsr"_s, e.jsr);
        ds->setField(u"lb"_s, e.lb);
        ds->setField(u"xm"_s, e.xm);
        ds->setField(u"se"_s, e.lb == Income ? amount : none);
        ds->setField(u"ze"_s, e.lb == Expense ? amount : none);
        ds->setField(u"bz"_s, e.bz);
        ds->post();
    } catch (...) {
        if (ds->state() == Dataset::Edit || ds->state() == Dataset::Insert)
            ds->cancel();
        throw;
    }
}

Totals ofRows(const Dataset &ds)
{
    Totals t;
    if (!ds.isOpen())
        return t;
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
    return dm.connection.exists(u"select lb,xm from szxm where lb="_s + Sql::q(lb) + u" and xm="_s + Sql::q(xm));
}

bool addItem(DataModule &dm, const QString &lb, const QString &xm)
{
    if (itemExists(dm, lb, xm))
        return false;
    Dataset *ds = dm.incomeExpenseItems;
    if (!ds->isOpen())
        ds->reopen(QStringList{u"SELECT * FROM szxm"_s, u"order by id"_s});
    ds->append();
    ds->setField(u"lb"_s, lb);
    ds->setField(u"xm"_s, xm);
    ds->post();
    return true;
}

} // namespace IncomeExpense
