/*
 * Turns a bill priced on the counter's copy into the journal's OfflineBill and later posts it on
 * the server. billOf copies the header fields and the lines read from the copy. post writes those
 * lines as the session's pending 'dz' rows, then runs the ordinary New-mode checkout with the
 * bill's kdrq as its day. apply wraps post with the checks that refuse a bill.
 */
#include "OfflineCheckout.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;

namespace OfflineCheckout {

OfflineBill billOf(DataModule &copy, SalesBill::Mode mode, const SalesBill::Header &h, const Decimal &due,
                   const Decimal &paid, const QDate &today)
{
    OfflineBill b;
    b.dh = h.dh;
    b.kdrq = today;
    b.rq = h.rq;
    b.zhidan = h.zhidan;
    b.jsr = h.jsr;
    b.hybm = h.hybm;
    b.hymc = h.hymc;
    b.bz = h.bz;
    b.bcjf = h.bcjf;
    b.hjsl = h.hjsl;
    b.hjje = h.hjje;
    b.due = due;
    b.paid = paid;
    for (const SalesBill::Line &l : SalesBill::readLines(copy, mode, h.dh))
        b.lines.push_back({l.txm, l.ppgg, l.dw, l.zkbj, l.sl, l.yjg, l.zk, l.jg, l.je, l.jfjs, l.bcjf, l.cbjg, l.cbje,
                           l.maoli});
    return b;
}

void writePending(Connection &c, const QString &dh, const std::vector<OfflineLine> &lines)
{
    Statement line(c, u"INSERT INTO xsglc (dh,bj,txm,ppgg,dw,zkbj,sl,yjg,zk,jg,je,jfjs,bcjf,cbjg,cbje,maoli)"
                      u" VALUES (?,'dz',?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    for (const OfflineLine &l : lines)
        line.bind(1, dh).bind(2, l.txm).bind(3, l.ppgg).bind(4, l.dw).bind(5, l.zkbj).bind(6, l.sl).bind(7, l.yjg)
            .bind(8, l.zk).bind(9, l.jg).bind(10, l.je).bind(11, l.jfjs).bind(12, l.bcjf).bind(13, l.cbjg)
            .bind(14, l.cbje).bind(15, l.maoli).run();
}

QString post(DataModule &dm, Connection &c, const OfflineBill &b)
{
    // Checkout reads the bill's own pending lines under its number, so they must exist before it
    // runs.
    writePending(c, b.dh, b.lines);
    SalesBill::Header h;
    h.dh = b.dh;
    h.rq = b.rq;
    h.zhidan = b.zhidan;
    h.jsr = b.jsr;
    h.hybm = b.hybm;
    h.hymc = b.hymc;
    h.bz = b.bz;
    h.bcjf = b.bcjf;
    h.hjsl = b.hjsl;
    h.hjje = b.hjje;
    return SalesBill::checkout(dm, SalesBill::Mode::New, h, b.due, b.paid, b.kdrq);
}

JournalSender::Apply apply(DataModule &dm)
{
    return [&dm](Connection &c, const OfflineBill &b) {
        // The member must still exist under the same code and name and not be blocked, or the bill
        // is refused.
        if (!c.exists(u"SELECT 1 FROM kh WHERE bm=? AND mc=? AND ztbj<>?"_s, {b.hybm, b.hymc, SalesBill::CardBlocked}))
            throw DbError(u"会员卡 %1（%2）已不存在或已停用"_s.arg(b.hybm, b.hymc));
        const QString saved = post(dm, c, b);
        // The receipt already printed this number, so a bill the checkout moved to another number
        // is refused.
        if (saved != b.dh)
            throw DbError(u"单号 %1 已被其他单据占用"_s.arg(b.dh));
    };
}

} // namespace OfflineCheckout
