#include "SalesBillAdmin.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include "SalesBill.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "stock/logic/StockRules.h"

using namespace Qt::StringLiterals;

namespace SalesBillAdmin {

namespace {
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

QString byBill(const QString &dh) { return u"where dh="_s + Sql::q(dh); }
} // namespace

bool hasRepayment(DataModule &dm, const QString &dh)
{
    return dm.connection.exists(u"SELECT 1 FROM skfx "_s + byBill(dh));
}

void emptyDetailDatasets(DataModule &dm)
{
    dm.salesDetails->reopen(QStringList{u"SELECT * FROM xsfx"_s, u"where dh='刷新数据'"_s});
    dm.receivables->reopen(QStringList{u"SELECT * FROM ysfx"_s, u"where dh='刷新数据'"_s});
}

Outcome unaudit(DataModule &dm)
{
    Dataset *z = dm.salesBills;
    if (z->text(u"shbj"_s) == SalesBill::NotAudited)
        return Outcome::AlreadyUnaudited;
    const QString dh = z->text(u"dh"_s);
    if (hasRepayment(dm, dh))
        return Outcome::Repaid;
    Dataset *k = dm.members;
    k->reopen(QStringList{u"SELECT * FROM kh"_s, u"where bm="_s + Sql::q(z->text(u"hybm"_s)),
                          u"and mc="_s + Sql::q(z->text(u"hymc"_s))});
    if (k->isEmpty())
        return Outcome::NoMember;

    Connection &c = dm.connection;
    Dataset *lines = dm.billLines;
    QString lastTxm, lastPpgg, lastDw;
    try {
        Transaction tx(c);
        // The checkout added the amount due, the total rounded as the checkout shows it.
        if (Posting::shared(c)) {
            // Relative, as the checkouts of other counters add to the same member.
            Statement up(c, u"UPDATE kh SET zjf=zjf-?, zxf=zxf-? WHERE id=?"_s);
            up.bind(1, z->dec(u"bcjf"_s)).bind(2, z->dec(u"hjje"_s).round1()).bind(3, k->currentRowid()).run();
        } else {
            k->edit();
            k->setField(u"zjf"_s, dec(k->dec(u"zjf"_s) - z->dec(u"bcjf"_s)));
            k->setField(u"zxf"_s, dec(k->dec(u"zxf"_s) - z->dec(u"hjje"_s).round1()));
            k->post();
        }

        lines->reopen(QStringList{u"SELECT * FROM xsglc"_s, byBill(dh)});
        const int fTxm = lines->fieldIndex(u"txm"_s), fPpgg = lines->fieldIndex(u"ppgg"_s),
                  fDw = lines->fieldIndex(u"dw"_s), fSl = lines->fieldIndex(u"sl"_s),
                  fCbjg = lines->fieldIndex(u"cbjg"_s);
        for (int r = 0; r < lines->recordCount(); ++r) {
            lastTxm = Dataset::toText(lines->valueAt(r, fTxm));
            lastPpgg = Dataset::toText(lines->valueAt(r, fPpgg));
            lastDw = Dataset::toText(lines->valueAt(r, fDw));
            const Decimal sl = Dataset::toDecimal(lines->valueAt(r, fSl));
            const Decimal cbjg = Dataset::toDecimal(lines->valueAt(r, fCbjg));
            StockRules::postByKey(dm, {lastTxm, lastPpgg, lastDw}, {StockRules::Rule::AtCost, sl},
                                  {sl, cbjg, (cbjg * sl).round2()}, StockRules::Origin::Unaudit);
        }

        c.exec(u"delete from xsfx "_s + byBill(dh));
        c.exec(u"delete from ysfx "_s + byBill(dh));
        emptyDetailDatasets(dm);

        z->edit();
        z->setField(u"shbj"_s, SalesBill::NotAudited);
        z->post();
        tx.commit();
    } catch (...) {
        // An edit the engine refused leaves no change behind in the shared datasets either.
        for (Dataset *ds : {z, k})
            if (ds->state() == Dataset::Edit)
                ds->cancel();
        throw;
    }
    if (lines->recordCount() > 0)
        SalesBill::showStockOf(dm, lastTxm, lastPpgg, lastDw);
    return Outcome::Done;
}

Outcome deleteBill(DataModule &dm)
{
    Dataset *z = dm.salesBills;
    const QString dh = z->text(u"dh"_s);
    if (hasRepayment(dm, dh))
        return Outcome::Repaid;
    Connection &c = dm.connection;
    Transaction tx(c);
    c.exec(u"delete from xsglc "_s + byBill(dh));
    c.exec(u"delete from xsfx "_s + byBill(dh));
    c.exec(u"delete from ysfx "_s + byBill(dh));
    z->deleteCurrent();
    tx.commit();
    return Outcome::Done;
}

} // namespace SalesBillAdmin
