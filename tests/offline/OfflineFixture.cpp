/*
 * Sets up the shop side of the offline selling tests and checks the server afterwards. seedShop
 * and randomBill share the goods and members tables, so a random bill's prices, cost prices and
 * discounts match the seeded rows. Bills are priced with the same SalesBill functions the counter
 * uses, and sellOnline posts a bill through the online checkout. checkServer recomputes what the
 * sold bills must have changed, relying on the seeded stock of 100000 per item and member 8001's
 * 100 starting points.
 */
#include "OfflineFixture.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/OfflineServer.h"
#include <QtTest>
#include <map>
#include "sales/logic/OfflineCheckout.h"

using namespace Qt::StringLiterals;

namespace {
// Numbers are kept as text and parsed by d(), so values such as 12.3 and 10.05 reach Decimal
// exactly instead of passing through double.
struct GoodsRow {
    const char16_t *txm, *ppgg, *dw;
    const char *xj, *kcjg, *jfjs;
    const char16_t *ztbj;
};
const GoodsRow goods[] = {
    {u"6901", u"纯棉枕套", u"个", "12.3", "8", "1", u"打折"},
    {u"6902", u"蚕丝被", u"床", "50", "30", "0.5", u"不打折"},
    {u"6903", u"毛巾", u"条", "10.05", "7", "1", u"打折"},
    {u"6904", u"床单", u"条", "39.9", "25", "0.1", u"打折"},
    {u"6905", u"浴巾", u"条", "19.99", "11", "1", u"不打折"},
};
struct MemberRow {
    const char16_t *bm, *mc, *dj;
    const char *zk;
};
// The last row, bm 0, is seeded nowhere in kh; randomBill can still pick it, with discount 1, and
// checkServer skips it.
const MemberRow members[] = {
    {u"8001", u"张三", u"金卡", "0.9"},
    {u"8002", u"李四", u"银卡", "0.95"},
    {u"8003", u"王二", u"金卡", "0.9"},
    {u"0", u"无卡顾客", u"无卡顾客", "1"},
};
Decimal d(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }
} // namespace

namespace OfflineFixture {
void seedShop(Connection &c)
{
    // Every good gets stock 100000 and kcje set to kcjg times that stock, e.g. 8 × 100000 = 800000
    // for 6901.
    for (const GoodsRow &g : goods)
        c.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,jfjs,ztbj) VALUES (?,?,?,'床品',1,?,100000,?,?,?,?)"_s,
               {QString::fromUtf16(g.txm), QString::fromUtf16(g.ppgg), QString::fromUtf16(g.dw),
                QVariant::fromValue(d(g.xj)), QVariant::fromValue(d(g.kcjg)),
                QVariant::fromValue(d(g.kcjg) * Decimal(100000)), QVariant::fromValue(d(g.jfjs)),
                QString::fromUtf16(g.ztbj)});
    // Levels and discounts agree with the dj rows below; only 8001 starts with points (100), which
    // checkServer adds back as its starting value.
    c.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,ztbj) VALUES "
           u"('8001','张三','男','金卡',0.9,100,0,'可用'),('8002','李四','女','银卡',0.95,0,0,'可用'),"
           u"('8003','王二','男','金卡',0.9,0,0,'可用')"_s);
    c.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9),('银卡',0.95)"_s);
    c.exec(u"INSERT INTO yg (xm,xb) VALUES ('王五','男')"_s);
}

OfflineBill randomBill(QRandomGenerator &rng, const QDate &today)
{
    // bounded(4) is 0 to 3, so any of the four members, the walk-in included, can be drawn.
    const MemberRow &m = members[rng.bounded(4)];
    const QString level = QString::fromUtf16(m.dj);
    OfflineBill b;
    b.kdrq = b.rq = today;
    b.zhidan = u"系统管理员"_s;
    b.jsr = u"王五"_s;
    b.hybm = QString::fromUtf16(m.bm);
    b.hymc = QString::fromUtf16(m.mc);
    // One to three lines, each for 1 to 3 pieces of a randomly drawn good.
    const int lines = 1 + rng.bounded(3);
    for (int i = 0; i < lines; ++i) {
        const GoodsRow &g = goods[rng.bounded(5)];
        OfflineLine l;
        l.txm = QString::fromUtf16(g.txm);
        l.ppgg = QString::fromUtf16(g.ppgg);
        l.dw = QString::fromUtf16(g.dw);
        l.zkbj = QString::fromUtf16(g.ztbj);
        l.sl = Decimal(1 + rng.bounded(3));
        l.yjg = d(g.xj);
        l.zk = d(m.zk);
        l.jg = SalesBill::unitPrice(l.yjg, l.zk, l.zkbj);
        l.je = SalesBill::lineAmount(l.sl, l.jg);
        l.jfjs = d(g.jfjs);
        l.bcjf = SalesBill::linePoints(l.je, l.jfjs, level);
        l.cbjg = d(g.kcjg);
        // Cost is rounded to cents, e.g. 3 of 6904 at 25 gives 75, and the margin is the line
        // amount minus that cost.
        l.cbje = (l.cbjg * l.sl).round2();
        l.maoli = l.je - l.cbje;
        b.bcjf = b.bcjf + l.bcjf;
        b.hjsl = b.hjsl + l.sl;
        b.hjje = b.hjje + l.je;
        b.lines.push_back(l);
    }
    // Paid in full, so checkServer adds due to the member's spending.
    b.due = b.paid = b.hjje;
    return b;
}

JournalSender::Apply checkoutApply(DataModule &dm) { return OfflineCheckout::apply(dm); }

OfflineBill sellOnline(DataModule &dm, OfflineBill b)
{
    // A bill without a number takes the one SalesBill::firstNumber gives for its open date; post
    // answers the number actually saved with, which replaces it.
    if (b.dh.isEmpty())
        b.dh = *SalesBill::firstNumber(dm, b.kdrq);
    try {
        b.dh = OfflineCheckout::post(dm, dm.connection, b);
    } catch (const DbError &) {
        // Settles the pending lines before rethrowing, so a failed post leaves none behind.
        SalesBill::settlePending(dm);
        throw;
    }
    return b;
}

Shop::Shop()
{
    // The schema must exist before the offline preparation and the seeding run on it.
    Schema::createServerDatabase(db.conninfo());
    OfflineServer::prepare(db.conninfo());
    c.open(db.location(), {});
    seedShop(c);
}

qint64 Shop::count(const QString &sql, const QVariantList &values) { return c.scalar(sql, values).toLongLong(); }

void checkServer(Connection &server, const std::vector<OfflineBill> &sold, std::optional<size_t> fromJournals)
{
    auto count = [&](const QString &sql, const QVariantList &values = {}) { return server.scalar(sql, values).toLongLong(); };
    // Equal total and distinct counts mean no bill is missing or saved twice under one number.
    QCOMPARE(count(u"SELECT count(*) FROM xsglz"_s), qint64(sold.size()));
    QCOMPARE(count(u"SELECT count(DISTINCT dh) FROM xsglz"_s), qint64(sold.size()));
    // Every sold bill counts as sent from a journal unless fromJournals says how many were.
    QCOMPARE(count(u"SELECT count(*) FROM offline_applied"_s), qint64(fromJournals.value_or(sold.size())));
    std::map<QString, Decimal> stock, points, spent;
    for (const OfflineBill &b : sold) {
        QCOMPARE(count(u"SELECT count(*) FROM xsglz WHERE dh=? AND hjje=? AND hybm=? AND shbj='已审核'"_s,
                            {b.dh, QVariant::fromValue(b.hjje), b.hybm}),
                 1);
        for (const OfflineLine &l : b.lines)
            stock[l.txm] = stock[l.txm] + l.sl;
        points[b.hybm] = points[b.hybm] + b.bcjf;
        spent[b.hybm] = spent[b.hybm] + b.due;
    }
    for (const auto &[txm, sl] : stock)
        QCOMPARE(Dataset::toText(server.scalar(u"SELECT kcsl FROM sp WHERE txm=?"_s, {txm})), (Decimal(100000) - sl).toString());
    for (const auto &[bm, p] : points) {
        if (bm == u"0"_s)
            continue;
        const Decimal start = bm == u"8001"_s ? Decimal(100) : Decimal(0);
        QCOMPARE(Dataset::toText(server.scalar(u"SELECT zjf FROM kh WHERE bm=?"_s, {bm})), (start + p).toString());
        QCOMPARE(Dataset::toText(server.scalar(u"SELECT zxf FROM kh WHERE bm=?"_s, {bm})), spent[bm].toString());
    }
}
} // namespace OfflineFixture
