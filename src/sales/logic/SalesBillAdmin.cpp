/*
 * Takes a saved sales bill back or removes it from the bill list. unaudit and deleteBill each run
 * as one Posting::run unit that first reads the header again by id through readBill and answers a
 * refusal (Gone, AlreadyUnaudited, Repaid, NoMember) before writing anything. Only after the
 * checks do they change member totals, stock, the sales detail rows (xsfx), the receivable (ysfx)
 * and the header. Line rows (xsglc) are filtered with Posting::notOthersPending, so pending lines
 * another counter holds under the same number are left alone.
 */
#include "SalesBillAdmin.h"
#include "SalesBill.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Posting.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;

namespace SalesBillAdmin {

namespace {
// The header fields the two actions need, copied out of the statement before it is reset.
struct Bill {
    QString dh, shbj, hybm, hymc;
    Decimal bcjf, hjje;
};

std::optional<Bill> readBill(Connection &c, qint64 id)
{
    Statement s(c, u"SELECT dh, shbj, hybm, hymc, bcjf, hjje FROM xsglz WHERE id=?"_s);
    s.bind(1, id);
    if (!s.next())
        return std::nullopt;
    Bill b{s.text(0), s.text(1), s.text(2), s.text(3), s.dec(4), s.dec(5)};
    s.reset();
    return b;
}

// `condition` is appended as it stands after the dh test, so it must bring its own leading
// connective; the table and the condition become part of the statement's text, and only dh is
// bound.
void deleteByBill(Connection &c, const QString &table, const QString &dh, const QString &condition = {})
{
    Statement del(c, u"DELETE FROM "_s + table + u" WHERE dh=?"_s + condition);
    del.bind(1, dh).run();
}
} // namespace

bool hasRepayment(DataModule &dm, const QString &dh)
{
    return dm.connection.exists(u"SELECT 1 FROM skfx WHERE dh=?"_s, {dh});
}

Outcome unaudit(DataModule &dm, qint64 billId, std::optional<StockRules::GoodsKey> *posted)
{
    Connection &c = dm.connection;
    Outcome outcome = Outcome::Done;
    std::optional<StockRules::GoodsKey> last;
    Posting::run(c, [&](int) {
        // Cleared at the start of each run of the body, so a key from an earlier run of it is
        // never the one reported.
        last.reset();
        const auto bill = readBill(c, billId);
        if (!bill) {
            outcome = Outcome::Gone;
            return;
        }
        if (bill->shbj == SalesBill::NotAudited) {
            outcome = Outcome::AlreadyUnaudited;
            return;
        }
        if (hasRepayment(dm, bill->dh)) {
            outcome = Outcome::Repaid;
            return;
        }
        // The checkout added to the member's first row of the card and name.
        Statement member(c, u"UPDATE kh SET zjf=round(coalesce(zjf,0)-?, 4), zxf=round(coalesce(zxf,0)-?, 4) "
                            u"WHERE id=(SELECT min(id) FROM kh WHERE bm=? AND mc=?)"_s);
        // The checkout added the amount due, the total rounded as the checkout shows it.
        member.bind(1, bill->bcjf).bind(2, bill->hjje.round1()).bind(3, bill->hybm).bind(4, bill->hymc);
        if (member.run() == 0) {
            outcome = Outcome::NoMember;
            return;
        }
        // Set again here because an earlier run of the body may have left a refusal in `outcome`.
        outcome = Outcome::Done;

        Statement lines(c, u"SELECT txm, ppgg, dw, sl, cbjg FROM xsglc WHERE dh=?"_s + Posting::notOthersPending(c)
                               + u" ORDER BY id"_s);
        lines.bind(1, bill->dh);
        struct Back {
            StockRules::GoodsKey key;
            Decimal sl, cbjg;
        };
        std::vector<Back> back;
        // Every line is read before any stock is posted, so this reading statement has finished
        // before postByKey runs statements of its own.
        while (lines.next())
            back.push_back({{lines.text(0), lines.text(1), lines.text(2)}, lines.dec(3), lines.dec(4)});
        for (const Back &b : back) {
            // Each line's quantity goes back at the unit cost stored on the line, and the cost
            // amount is quantity times cost to two places: 3 at 1.25 gives 3.75.
            StockRules::postByKey(dm, b.key, {StockRules::Rule::AtCost, b.sl}, {b.sl, b.cbjg, (b.cbjg * b.sl).round2()},
                                  StockRules::Origin::Unaudit);
            last = b.key;
        }

        deleteByBill(c, u"xsfx"_s, bill->dh);
        deleteByBill(c, u"ysfx"_s, bill->dh);
        Statement header(c, u"UPDATE xsglz SET shbj=? WHERE id=?"_s);
        header.bind(1, SalesBill::NotAudited).bind(2, billId).run();
    });
    if (posted)
        *posted = last;
    return outcome;
}

Outcome deleteBill(DataModule &dm, qint64 billId)
{
    Connection &c = dm.connection;
    Outcome outcome = Outcome::Done;
    Posting::run(c, [&](int) {
        const auto bill = readBill(c, billId);
        if (!bill) {
            outcome = Outcome::Gone;
            return;
        }
        if (hasRepayment(dm, bill->dh)) {
            outcome = Outcome::Repaid;
            return;
        }
        // Set again for the same reason as in unaudit: an earlier run of the body may have
        // recorded a refusal.
        outcome = Outcome::Done;
        // Another counter's pending lines under the same number are not this bill's.
        deleteByBill(c, u"xsglc"_s, bill->dh, Posting::notOthersPending(c));
        deleteByBill(c, u"xsfx"_s, bill->dh);
        deleteByBill(c, u"ysfx"_s, bill->dh);
        Statement header(c, u"DELETE FROM xsglz WHERE id=?"_s);
        header.bind(1, billId).run();
    });
    return outcome;
}

} // namespace SalesBillAdmin
