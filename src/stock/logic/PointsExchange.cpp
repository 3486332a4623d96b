#include "PointsExchange.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace PointsExchange {

namespace {
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

// The member of the card on members (the first by id when a card was given twice).
bool findMember(DataModule &dm, const QString &card)
{
    dm.members->reopen(QStringList{u"SELECT * FROM kh"_s, u"where bm="_s + Sql::q(card), u"order by id"_s});
    return !dm.members->isEmpty();
}

bool findGift(DataModule &dm, const QString &txm, const QString &ppgg, const QString &dw)
{
    QStringList sql{u"SELECT * FROM zp"_s, u"where txm="_s + Sql::q(txm), u"and ppgg="_s + Sql::q(ppgg),
                    u"and dw="_s + Sql::q(dw), u"order by id"_s};
    // Inside a posting on a server the gift stays locked to it until the posting ends: its
    // new stock derives from the one read here, and another counter may exchange it too.
    if (dm.connection.transactionDepth() > 0 && Posting::shared(dm.connection))
        sql << Posting::forUpdate(dm.connection).trimmed();
    dm.gifts->reopen(sql);
    return !dm.gifts->isEmpty();
}

void addPoints(DataModule &dm, const Decimal &points)
{
    Dataset *k = dm.members;
    if (Posting::shared(dm.connection)) {
        // Other counters change the same points meanwhile: the change is relative, and the
        // member's row shows the result.
        const qint64 id = k->currentRowid();
        Statement up(dm.connection, u"UPDATE kh SET zjf=zjf+? WHERE id=?"_s);
        up.bind(1, points).bind(2, id).run();
        Statement now(dm.connection, u"SELECT zjf FROM kh WHERE id=?"_s);
        now.bind(1, id);
        if (now.next()) {
            const QVariant v = now.value(0);
            now.reset();
            k->edit();
            k->setField(u"zjf"_s, v);
            k->post();
        }
        return;
    }
    k->edit();
    k->setField(u"zjf"_s, dec(k->dec(u"zjf"_s) + points));
    k->post();
}

// Moves the gift's stock by a signed quantity; a key without a gift row gets one holding
// just that quantity, at price 0.
void moveGift(DataModule &dm, const QString &txm, const QString &ppgg, const QString &dw, const Decimal &quantity,
              const Decimal &jfjs)
{
    Dataset *zp = dm.gifts;
    if (findGift(dm, txm, ppgg, dw)) {
        zp->edit();
        const Decimal sl = zp->dec(u"sl"_s) + quantity;
        zp->setField(u"sl"_s, dec(sl));
        zp->setField(u"je"_s, dec((sl * zp->dec(u"jg"_s)).round2()));
    } else {
        zp->append();
        zp->setField(u"txm"_s, txm);
        zp->setField(u"ppgg"_s, ppgg);
        zp->setField(u"dw"_s, dw);
        zp->setField(u"sl"_s, dec(quantity));
        zp->setField(u"jg"_s, dec(Decimal()));
        zp->setField(u"je"_s, dec(Decimal()));
        zp->setField(u"jfjs"_s, dec(jfjs));
    }
    zp->post();
}

// A failed step leaves no half-made edit in the shared datasets; the rollback reloads
// what they show.
template <class F>
void inTransaction(DataModule &dm, F &&work)
{
    try {
        Transaction tx(dm.connection);
        work();
        tx.commit();
    } catch (...) {
        for (Dataset *ds : {dm.pointsExchanges, dm.members, dm.gifts})
            if (ds->state() == Dataset::Edit || ds->state() == Dataset::Insert)
                ds->cancel();
        throw;
    }
}
} // namespace

Decimal pointsFor(const Decimal &jfjs, const Decimal &sl) { return (jfjs * sl).round2(); }

void save(DataModule &dm, const Line &line, Mode mode)
{
    Dataset *d = dm.pointsExchanges;
    inTransaction(dm, [&] {
        if (mode == Mode::Add)
            d->append();
        else
            d->edit();
        d->setField(u"shbj"_s, Audited);
        d->setField(u"rq"_s, line.rq.toString(u"yyyy-MM-dd"_s));
        d->setField(u"hybm"_s, line.hybm);
        d->setField(u"hymc"_s, line.hymc);
        d->setField(u"jsr"_s, line.jsr);
        d->setField(u"txm"_s, line.txm);
        d->setField(u"ppgg"_s, line.ppgg);
        d->setField(u"dw"_s, line.dw);
        d->setField(u"jfjs"_s, dec(line.jfjs));
        d->setField(u"sl"_s, dec(line.sl));
        d->setField(u"bcjf"_s, dec(line.bcjf));
        d->setField(u"bz"_s, line.bz);
        d->post();

        if (findMember(dm, line.hybm))
            addPoints(dm, -line.bcjf);
        moveGift(dm, line.txm, line.ppgg, line.dw, -line.sl, line.jfjs);
    });
}

Outcome unaudit(DataModule &dm)
{
    Dataset *d = dm.pointsExchanges;
    if (d->text(u"shbj"_s) == NotAudited)
        return Outcome::AlreadyUnaudited;
    if (!findMember(dm, d->text(u"hybm"_s)))
        return Outcome::NoMember;
    inTransaction(dm, [&] {
        addPoints(dm, d->dec(u"bcjf"_s));
        moveGift(dm, d->text(u"txm"_s), d->text(u"ppgg"_s), d->text(u"dw"_s), d->dec(u"sl"_s), d->dec(u"jfjs"_s));
        d->edit();
        d->setField(u"shbj"_s, NotAudited);
        d->post();
    });
    return Outcome::Done;
}

} // namespace PointsExchange
