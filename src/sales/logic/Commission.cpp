#include "Commission.h"
#include "data/Sql.h"

using namespace Qt::StringLiterals;

namespace Commission {
QStringList statement(const QString &employee, bool dated, const QDate &from, const QDate &to)
{
    // The sales are summed per handler and goods key first, then priced against the key's
    // first goods row: the factors are the same for every sale of a key.
    // A blank box: every handler there is, without a pattern match on each sale.
    QStringList where{u"where jsr "_s + (employee.isEmpty() ? u"is not null"_s : Sql::likeAny(employee))};
    if (dated) {
        where << u"and rq>="_s + Sql::q(from.toString(u"yyyy-MM-dd"_s));
        where << u"and rq<="_s + Sql::q(to.toString(u"yyyy-MM-dd"_s));
    }
    return QStringList{
        u"select s.jsr as yuangong,"_s,
        u"sum(s.sl*coalesce(sp.slt,0)) as sltc,sum(s.je*coalesce(sp.jet,0)) as jetc,"_s,
        u"sum(s.sl*coalesce(sp.slt,0)+s.je*coalesce(sp.jet,0)) as ztc"_s,
        u"from (select jsr,txm,ppgg,dw,sum(sl) as sl,sum(je) as je from xsfx"_s}
        + where
        + QStringList{
            u"group by jsr,txm,ppgg,dw) s"_s,
            // The key's first row is the one no row of the same key precedes; both look-ups
            // stay in the goods key index that carries the factors.
            u"join sp on sp.txm=s.txm and sp.ppgg=s.ppgg and sp.dw=s.dw"_s,
            u"and not exists (select 1 from sp o where o.txm=sp.txm and o.ppgg=sp.ppgg and o.dw=sp.dw and o.id<sp.id)"_s,
            u"group by s.jsr order by s.jsr"_s};
}
} // namespace Commission
