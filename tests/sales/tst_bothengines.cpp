#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "sales/logic/SalesBill.h"
#include "util/Decimal.h"

using namespace Qt::StringLiterals;
using namespace SalesBill;

// The counter's posting on the file and on a server from one fixture: the same bill gives
// the same rows, figures and marks on both.
namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

QString billWith(TDM1 &dm, const QStringList &codes)
{
    const QString dh = *firstNumber(dm, SalesFx::today());
    openNewLines(dm, dh);
    for (const QString &c : codes)
        appendLine(dm, dh, lookupGoods(dm, c), D("0.9"), u"金卡"_s);
    return dh;
}

// A row's values as the program shows them, joined by '|'.
QString row(TestDb &db, const QString &sql)
{
    QStringList cells;
    for (const QVariant &v : db.dm()->ADOC1.rows(sql).value(0))
        cells << (v.isNull() ? u"null"_s : Dataset::toText(v));
    return cells.join(u'|');
}
} // namespace

class BothEnginesTest : public QObject {
    Q_OBJECT
private slots:
    void checkoutPosts_data() { addEngineRows(); }
    void checkoutPosts()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        TDM1 &dm = *db.dm();
        const QDate today = SalesFx::today();
        const QString dh = billWith(dm, {u"6901"_s, u"6901"_s, u"6902"_s});
        QCOMPARE(dh, numberFor(today, 1));
        dm.AQxsc1->last();
        changeLine(dm, D("2"), D("50"), D("100"), u"金卡"_s);
        const Totals t = totals(*dm.AQxsc1);
        QCOMPARE(t.amount.toString(), u"122.14"_s);
        const Header h = SalesFx::header(dh, t);
        QCOMPARE(checkout(dm, Mode::New, h, t.amount.round1(), D("100"), today), dh);

        QCOMPARE(row(db, u"SELECT shbj, hjje, hjsl, bcjf FROM xsglz"_s), u"已审核|122.14|4|122.14"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(je), sum(maoli) FROM xsfx"_s), u"3|122.14|46.14"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s), u"3"_s);
        QCOMPARE(row(db, u"SELECT kcsl, kcjg, kcje FROM sp WHERE txm='6901'"_s), u"8|8|64"_s);
        QCOMPARE(row(db, u"SELECT kcsl, kcje FROM sp WHERE txm='6902'"_s), u"3|90"_s);
        QCOMPARE(row(db, u"SELECT qk, bz FROM ysfx"_s), u"22.1|销售欠款"_s);
        QCOMPARE(row(db, u"SELECT zjf, zxf FROM kh WHERE bm='8001'"_s), u"222.14|122.1"_s);
        // The next bill counts on.
        QCOMPARE(*firstNumber(dm, today), numberFor(today, 2));
    }

    // Hold, retrieve, delete a line and add one, abandon: the pending marks come back.
    void holdAndSettle_data() { addEngineRows(); }
    void holdAndSettle()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        TDM1 &dm = *db.dm();
        const QDate today = SalesFx::today();
        const QString dh = billWith(dm, {u"6901"_s, u"6902"_s});
        QCOMPARE(hold(dm, Mode::New, SalesFx::header(dh, totals(*dm.AQxsc1)), today), dh);
        QCOMPARE(row(db, u"SELECT shbj FROM xsglz"_s), u"未审核"_s);
        openHeldLines(dm, dh);
        dm.AQxsz1->reopen(u"SELECT * FROM xsglz WHERE dh='%1'"_s.arg(dh));
        dm.AQxsc1->first();
        deleteLine(dm, Mode::Modify, dh);
        appendLine(dm, dh, lookupGoods(dm, u"6903"_s), D("0.9"), u"金卡"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='ds'"_s), u"1"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='dz'"_s), u"1"_s);
        settlePending(dm);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc WHERE bj='yz'"_s), u"2"_s);
        QCOMPARE(row(db, u"SELECT count(*) FROM xsglc"_s), u"2"_s);
        QCOMPARE(row(db, u"SELECT kcsl FROM sp WHERE txm='6901'"_s), u"10"_s);
    }

    // The goods and member lists open, count, sort and search alike.
    void lists_data() { addEngineRows(); }
    void lists()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        TDM1 &dm = *db.dm();
        Dataset *sp = dm.AQsp1;
        sp->reopen(u"select*from sp order by xj desc"_s);
        QCOMPARE(sp->recordCount(), 3);
        QCOMPARE(sp->text(u"txm"_s), u"6902"_s);
        QCOMPARE(sp->dec(u"xj"_s).toString(), u"50"_s);
        sp->reopen(u"SELECT * FROM sp where id in (SELECT id FROM goods_found('枕', '69'))"_s);
        QCOMPARE(sp->recordCount(), 1);
        QCOMPARE(sp->text(u"ppgg"_s), u"纯棉枕套"_s);
        Dataset *kh = dm.AQkh1;
        kh->reopen(u"select*from kh where mc like '%三%' order by id"_s);
        QCOMPARE(kh->recordCount(), 1);
        kh->edit();
        kh->setField(u"lxdh"_s, u"13800000000"_s);
        kh->post();
        QCOMPARE(row(db, u"SELECT lxdh FROM kh WHERE bm='8001'"_s), u"13800000000"_s);
    }
};

ODV_TEST(BothEnginesTest)
#include "tst_bothengines.moc"
