#include "PointsExchange.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Posting.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;

namespace PointsExchange {

namespace {
// Adds to the points of the card's member (the first by id); false when no member has
// the card. Relative: other counters may change the same points meanwhile.
bool addPoints(Connection &c, const QString &card, const Decimal &points)
{
    Statement up(c, u"UPDATE kh SET zjf=round(coalesce(zjf,0)+?,4) "
                    u"WHERE id=(SELECT id FROM kh WHERE bm=? ORDER BY id LIMIT 1)"_s);
    return up.bind(1, points).bind(2, card).run() > 0;
}

// Moves the gift's stock by a signed quantity, its value following at its unit price; a
// key without a gift row gets one holding just that quantity, at price 0.
void moveGift(Connection &c, const QString &txm, const QString &ppgg, const QString &dw, const Decimal &quantity,
              const Decimal &jfjs)
{
    // Locked to the posting: the new stock and value derive from the ones read here.
    Statement find(c, u"SELECT id, sl, jg FROM zp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id LIMIT 1"_s
                          + Posting::forUpdate(c));
    find.bind(1, txm).bind(2, ppgg).bind(3, dw);
    if (find.next()) {
        const qint64 id = find.integer(0);
        const Decimal sl = find.dec(1) + quantity;
        const Decimal je = (sl * find.dec(2)).round2();
        find.reset();
        Statement up(c, u"UPDATE zp SET sl=?, je=? WHERE id=?"_s);
        up.bind(1, sl).bind(2, je).bind(3, id).run();
        return;
    }
    Statement in(c, u"INSERT INTO zp (txm, ppgg, dw, sl, jg, je, jfjs) VALUES (?,?,?,?,?,?,?)"_s);
    in.bind(1, txm).bind(2, ppgg).bind(3, dw).bind(4, quantity).bind(5, Decimal()).bind(6, Decimal()).bind(7, jfjs).run();
}

void bindLine(Statement &st, const Line &l)
{
    st.bind(1, Audited).bind(2, l.rq.toString(u"yyyy-MM-dd"_s)).bind(3, l.hybm).bind(4, l.hymc).bind(5, l.jsr);
    st.bind(6, l.txm).bind(7, l.ppgg).bind(8, l.dw).bind(9, l.jfjs).bind(10, l.sl).bind(11, l.bcjf).bind(12, l.bz);
}
} // namespace

Decimal pointsFor(const Decimal &jfjs, const Decimal &sl) { return (jfjs * sl).round2(); }

qint64 save(DataModule &dm, const Line &line, Mode mode, qint64 rowid)
{
    Connection &c = dm.connection;
    qint64 saved = rowid;
    Posting::run(c, [&](int) {
        if (mode == Mode::Add) {
            Statement in(c, u"INSERT INTO duihuan (shbj, rq, hybm, hymc, jsr, txm, ppgg, dw, jfjs, sl, bcjf, bz) "
                            u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"_s);
            bindLine(in, line);
            in.run();
            saved = c.lastInsertRowid();
        } else {
            Statement up(c, u"UPDATE duihuan SET shbj=?, rq=?, hybm=?, hymc=?, jsr=?, txm=?, ppgg=?, dw=?, jfjs=?, sl=?, "
                            u"bcjf=?, bz=? WHERE rowid=?"_s);
            bindLine(up, line);
            if (up.bind(13, rowid).run() == 0)
                throw DbError(u"兑换记录不存在！"_s);
        }
        addPoints(c, line.hybm, -line.bcjf);
        moveGift(c, line.txm, line.ppgg, line.dw, -line.sl, line.jfjs);
    });
    return saved;
}

Outcome unaudit(DataModule &dm, qint64 rowid)
{
    Connection &c = dm.connection;
    Outcome outcome = Outcome::Done;
    Posting::run(c, [&](int) {
        Statement row(c, u"SELECT shbj, hybm, bcjf, txm, ppgg, dw, sl, jfjs FROM duihuan WHERE rowid=?"_s
                             + Posting::forUpdate(c));
        row.bind(1, rowid);
        if (!row.next())
            throw DbError(u"兑换记录不存在！"_s);
        const QString shbj = row.text(0), card = row.text(1), txm = row.text(3), ppgg = row.text(4), dw = row.text(5);
        const Decimal bcjf = row.dec(2), sl = row.dec(6), jfjs = row.dec(7);
        row.reset();
        if (shbj == NotAudited) {
            outcome = Outcome::AlreadyUnaudited;
            return;
        }
        // A member gone since: nothing is written.
        if (!addPoints(c, card, bcjf)) {
            outcome = Outcome::NoMember;
            return;
        }
        outcome = Outcome::Done;
        moveGift(c, txm, ppgg, dw, sl, jfjs);
        Statement flag(c, u"UPDATE duihuan SET shbj=? WHERE rowid=?"_s);
        flag.bind(1, NotAudited).bind(2, rowid).run();
    });
    return outcome;
}

} // namespace PointsExchange
