#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "finance/logic/Debts.h"
#include "masterdata/logic/GoodsNames.h"
#include "sales/logic/SalesBill.h"
#include "sales/logic/ChartFigures.h"
#include "sales/logic/Commission.h"
#include "stock/logic/PointsExchange.h"
#include "ui/Conditions.h"
#include "ui/LineQuery.h"
#include "ui/Sums.h"
#include "stock/logic/StockPostings.h"
#include "PgServer.h"
#include <QDeadlineTimer>
#include <QThread>
#include "util/Decimal.h"
#include "data/Sql.h"

using namespace Qt::StringLiterals;
using namespace SalesBill;

// The counter's posting on the file and on a server from one fixture: the same bill gives
// the same rows, figures and marks on both.
namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

SalesFx::Keyed billWith(DataModule &dm, const QStringList &codes)
{
    return SalesFx::Keyed::fresh(dm).with(codes);
}

// A row's values as the program shows them, joined by '|'.
QString row(TestDb &db, const QString &sql)
{
    QStringList cells;
    for (const QVariant &v : db.dm()->connection.rows(sql).value(0))
        cells << (v.isNull() ? u"null"_s : Dataset::toText(v));
    return cells.join(u'|');
}

// Every row of the statement, each as row() joins it, one per line.
QString rows(TestDb &db, const QString &sql)
{
    QStringList out;
    for (const QVariantList &r : db.dm()->connection.rows(sql)) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? u"null"_s : Dataset::toText(v));
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

// The same, read through a window's dataset (its own way of reading a result on each engine).
QString listed(Dataset *ds, const Query &sql)
{
    ds->reopen(sql);
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ds->fieldCount(); ++c) {
            const QVariant v = ds->valueAt(r, c);
            cells << (v.isNull() ? u"null"_s : Dataset::toText(v));
        }
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

QString bars(const QList<ChartFigures::Bar> &list)
{
    QStringList out;
    for (const ChartFigures::Bar &b : list)
        out << b.label + u'/' + b.detail + u'=' + b.amount.toString();
    return out.join(u' ');
}

// Sales over two days by two handlers (a return, goods no goods row has, a name with a
// backslash), two sales bills, purchases from two suppliers.
void seedReports(TestDb &db)
{
    SalesFx::seed(db);
    db.exec(u"UPDATE sp SET slt=0.5, jet=0.01 WHERE txm='6901'"_s);
    db.exec(u"UPDATE sp SET slt=1, jet=0.02 WHERE txm='6902'"_s);
    db.exec(uR"(INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbjg,cbje,maoli,hybm,hymc,jsr,bz) VALUES
        ('XS202603010001','2026-03-01','6901','纯棉枕套','个',2,11.07,22.14,8,16,6.14,'8001','张三','王五',''),
        ('XS202603010001','2026-03-01','6902','蚕丝被','床',1,50,50,30,30,20,'8001','张三','王五',''),
        ('XS202603020001','2026-03-02','6901','纯棉枕套','个',3,12.3,36.9,8,24,12.9,'8002','李四','赵六',''),
        ('XS202603020002','2026-03-02','6901','纯棉枕套','个',-1,12.3,-12.3,8,-8,-4.3,'8001','张三','赵六','退货'),
        ('XS202603020002','2026-03-02','6904','枕\芯','个',1,5.5,5.5,3,3,2.5,'8001','张三','赵六',''))"_s);
    db.exec(uR"(INSERT INTO xsglz (dh,kdrq,zhidan,rq,jsr,hybm,hymc,bcjf,bz,hjsl,hjje,shbj) VALUES
        ('XS202603010001','2026-03-01','系统管理员','2026-03-01','王五','8001','张三',72.14,'',3,72.14,'已审核'),
        ('XS202603020001','2026-03-02','系统管理员','2026-03-02','赵六','8002','李四',36.9,'a\b',3,36.9,'已审核'),
        ('XS202603020002','2026-03-02','系统管理员','2026-03-02','赵六','8001','张三',0,'',0,-6.8,'未审核'))"_s);
    db.exec(uR"(INSERT INTO cgfx (shbj,rq,ghs,jsr,txm,ppgg,dw,jg,sl,je,bz) VALUES
        ('已审核','2026-03-01','甲厂','王五','6901','纯棉枕套','个',8,10,80,''),
        ('已审核','2026-03-02','乙厂','王五','6901','纯棉枕套','个',7.5,4,30,''),
        ('已审核','2026-03-02','甲厂','赵六','6902','蚕丝被','床',30,-1,-30,''))"_s);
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
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        SalesFx::Keyed k = billWith(dm, {u"6901"_s, u"6901"_s, u"6902"_s});
        const QString dh = k.dh;
        QCOMPARE(dh, numberFor(today, 1));
        k.change(2, "2", "50", "100");
        const Totals t = k.totals();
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
        DataModule &dm = *db.dm();
        const QDate today = SalesFx::today();
        SalesFx::Keyed k = billWith(dm, {u"6901"_s, u"6902"_s});
        const QString dh = k.dh;
        QCOMPARE(hold(dm, Mode::New, SalesFx::header(dh, k.totals()), today), dh);
        QCOMPARE(row(db, u"SELECT shbj FROM xsglz"_s), u"未审核"_s);
        SalesFx::Keyed m = SalesFx::Keyed::held(dm, dh);
        m.remove(0);
        m.add(u"6903"_s);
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
        DataModule &dm = *db.dm();
        Dataset *sp = dm.goods;
        sp->reopen(u"select*from sp order by xj desc"_s);
        QCOMPARE(sp->recordCount(), 3);
        QCOMPARE(sp->text(u"txm"_s), u"6902"_s);
        QCOMPARE(sp->dec(u"xj"_s).toString(), u"50"_s);
        GoodsNames::of(dm);   // the search function the pickers use
        sp->reopen(u"SELECT * FROM sp where id in (SELECT id FROM goods_found('枕', '69'))"_s);
        QCOMPARE(sp->recordCount(), 1);
        QCOMPARE(sp->text(u"ppgg"_s), u"纯棉枕套"_s);
        Dataset *kh = dm.members;
        kh->reopen(u"select*from kh where mc like '%三%' order by id"_s);
        QCOMPARE(kh->recordCount(), 1);
        kh->edit();
        kh->setField(u"lxdh"_s, u"13800000000"_s);
        kh->post();
        QCOMPARE(row(db, u"SELECT lxdh FROM kh WHERE bm='8001'"_s), u"13800000000"_s);
    }

    // Every table lists the file's columns on the server too: the row identity the server
    // adds to a table without one and the counter's name on the pending lines stay out of
    // `SELECT *`, and such a row is still edited and appended through its dataset.
    void serversOwnColumns()
    {
        ODV_NEED_SERVER();
        TestDb file(TestDb::File), server(TestDb::Server);
        for (const QString &table : Schema::tableNames()) {
            QStringList names[2];
            for (TestDb *db : {&file, &server}) {
                Dataset d(&db->dm()->connection, u"columns"_s);
                d.setSql(u"SELECT * FROM "_s + table);
                d.open();
                names[db == &server] = d.fieldNames();
            }
            QVERIFY2(names[1] == names[0], qPrintable(table + u": "_s + names[1].join(u',')));
        }
        DataModule &dm = *server.dm();
        // A table the file makes without an id, edited through its list (not yhsz: on the
        // server its names are the roles and its passwords the roles').
        dm.permissions->reopen(u"SELECT * FROM quanxian WHERE qx='显示库存价格'"_s);
        QCOMPARE(dm.permissions->recordCount(), 1);
        dm.permissions->edit();
        dm.permissions->setField(u"qx"_s, u"库存归零"_s);
        dm.permissions->post();
        QCOMPARE(row(server, u"SELECT count(*) FROM quanxian WHERE qx='库存归零'"_s), u"2"_s);
        // A counter's line appended through the list keeps the counter's name.
        SalesFx::seed(server);
        const SalesFx::Keyed k = billWith(dm, {u"6901"_s});
        dm.billLines->reopen(linesQuery(dm, Mode::New, k.dh));
        QCOMPARE(dm.billLines->recordCount(), 1);
        QCOMPARE(dm.billLines->fieldNames().contains(u"gt"_s), false);
        QCOMPARE(row(server, u"SELECT count(*) FROM xsglc WHERE gt=current_setting('application_name')"_s), u"1"_s);
    }

    // A list over two tables (its rows read-only) reads on its own and inside a posting's
    // transaction, which it leaves whole: what was written before and after it is saved.
    void listOverTwoTablesInAPosting_data() { addEngineRows(); }
    void listOverTwoTablesInAPosting()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        Connection &c = db.dm()->connection;
        const int levels = c.scalar(u"SELECT count(*) FROM dj"_s).toInt();
        const QString joined = u"SELECT sp.ppgg, sp.xj FROM sp, kh WHERE sp.txm='6901' AND kh.bm='8001'"_s;
        {
            // Outside a transaction too (a list reads its own snapshot).
            Dataset d(&c, u"joined"_s);
            d.setSql(joined);
            d.open();
            QCOMPARE(d.recordCount(), 1);
            QCOMPARE(d.dec(u"xj"_s).toString(), u"12.3"_s);
        }
        {
            Transaction tx(c);
            c.exec(u"INSERT INTO dj (dj,zk) VALUES ('银卡',0.95)"_s);
            Dataset d(&c, u"joined"_s);
            d.setSql(joined);
            d.open();
            QCOMPARE(d.recordCount(), 1);
            QCOMPARE(d.text(u"ppgg"_s), u"纯棉枕套"_s);
            d.close();
            c.exec(u"INSERT INTO dj (dj,zk) VALUES ('铜卡',0.98)"_s);
            tx.commit();
        }
        QCOMPARE(c.scalar(u"SELECT count(*) FROM dj"_s).toInt(), levels + 2);
    }

    // The goods search registered while the goods list holds its snapshot open (the counter
    // opened beside the list): registered, and found through, on both engines.
    void searchRegisteredWhileAListIsOpen_data() { addEngineRows(); }
    void searchRegisteredWhileAListIsOpen()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        for (int i = 0; i < 600; ++i)
            db.exec(u"INSERT INTO sp (txm,ppgg,dw) VALUES ('7%1','床单 #%1','条')"_s.arg(i));
        DataModule &dm = *db.dm();
        dm.goods->reopen(u"select*from sp"_s);   // read a batch at a time: its snapshot stays open
        GoodsNames::of(dm);
        Dataset found(&dm.connection, u"found"_s);
        found.setSql(u"SELECT * FROM sp where id in (SELECT id FROM goods_found('枕', '69'))"_s);
        found.open();
        QCOMPARE(found.recordCount(), 1);
        QCOMPARE(found.text(u"ppgg"_s), u"纯棉枕套"_s);
        QVERIFY(dm.goods->isOpen());
    }

    // Purchases at average cost, a return to the supplier, and the un-audit.
    void purchases_data() { addEngineRows(); }
    void purchases()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        using namespace StockPostings;
        StockPostings::Line l{SalesFx::today(), u"甲厂"_s, u"王五"_s, {u"6901"_s, u"纯棉枕套"_s, u"个"_s}, D("9.5"), D("10"), D("95"), {}};
        add(dm, Kind::Purchase, l);
        // 10 at 8 (80) + 10 at 9.5 (95) = 20 worth 175: 8.75 each.
        QCOMPARE(row(db, u"SELECT kcsl, kcjg, kcje FROM sp WHERE txm='6901'"_s), u"20|8.75|175"_s);
        l.sl = D("-4");
        l.je = D("-38");
        add(dm, Kind::Purchase, l);
        QCOMPARE(row(db, u"SELECT kcsl, kcje FROM sp WHERE txm='6901'"_s), u"16|137"_s);
        // A purchase of goods no longer there makes them again in "未知".
        l.key = {u"7001"_s, u"新枕芯"_s, u"个"_s};
        l.sl = D("3");
        l.je = D("30");
        add(dm, Kind::Purchase, l);
        QCOMPARE(row(db, u"SELECT lb, kcsl, kcje FROM sp WHERE txm='7001'"_s), u"未知|3|30"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(je) FROM cgfx WHERE shbj='已审核'"_s), u"3|87"_s);
        Dataset *list = listOf(dm, Kind::Purchase);
        list->reopen(u"select*from cgfx order by id"_s);
        list->first();
        QCOMPARE(StockPostings::unaudit(dm, Kind::Purchase, list->currentRowid()), StockPostings::Unaudit::Done);
        QCOMPARE(row(db, u"SELECT kcsl, kcje FROM sp WHERE txm='6901'"_s), u"6|42"_s);
    }

    // A debt entered by hand, repaid in two parts: it falls, then goes at zero; the
    // un-audit brings it back.
    void debtsAndRepayments_data() { addEngineRows(); }
    void debtsAndRepayments()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        DataModule &dm = *db.dm();
        using namespace Debts;
        const QDate today = SalesFx::today();
        const QString dh = *firstNumber(dm, Receivables, today);
        QCOMPARE(dh, numberFor(Receivables, today, 1));
        saveDebt(dm, Receivables, Debts::Mode::New, {dh, today, {u"8001"_s, u"张三"_s}, D("100.5"), u"王五"_s, {}}, today);
        QCOMPARE(*firstNumber(dm, Receivables, today), numberFor(Receivables, today, 2));
        dm.customerRepayments->reopen(u"select*from skfx order by id"_s);
        saveRepayment(dm, Receivables, Debts::Mode::New, {today, dh, {u"8001"_s, u"张三"_s}, D("60"), u"王五"_s, {}});
        QCOMPARE(owedOn(dm, Receivables, dh).toString(), u"40.5"_s);
        saveRepayment(dm, Receivables, Debts::Mode::New, {today, dh, {u"8001"_s, u"张三"_s}, D("40.5"), u"王五"_s, {}});
        QCOMPARE(row(db, u"SELECT count(*) FROM ysfx"_s), u"0"_s);
        dm.customerRepayments->reopen(u"select*from skfx order by id"_s);
        dm.customerRepayments->last();
        QCOMPARE(Debts::unaudit(dm, Receivables, dm.customerRepayments->currentRowid()), Debts::Unaudit::Done);
        QCOMPARE(row(db, u"SELECT dh, qk FROM ysfx"_s), dh + u"|40.5"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(je) FROM skfx WHERE shbj='已审核'"_s), u"1|60"_s);
    }

    // Two counters exchange the same gift at once: the second reads the gift while the
    // first's posting is still open, and waits for it; the stock falls by both. (Cards no
    // member has: the member's row, locked by the first, would hold the second back
    // before it reads the gift.)
    void giftExchangedAtOnce()
    {
        ODV_NEED_SERVER();
        TestDb db(TestDb::Server);
        SalesFx::seed(db);
        db.exec(u"INSERT INTO zp(txm, ppgg, dw, sl, jg, je, jfjs) VALUES ('A1', '靠枕', '个', 5, 10, 50, 10)"_s);
        auto line = [](const char *sl) {
            return PointsExchange::Line{SalesFx::today(), u"9999"_s, {}, u"王五"_s, u"A1"_s, u"靠枕"_s,
                                        u"个"_s, D("10"), D(sl), D(sl) * D("10"), {}};
        };
        auto exchange = [](DataModule &dm, const PointsExchange::Line &l) {
            dm.pointsExchanges->reopen(u"SELECT * FROM duihuan ORDER BY id"_s);
            PointsExchange::save(dm, l, PointsExchange::Mode::Add);
        };
        DataModule &first = *db.dm();
        QString otherError;
        bool waited = false;
        {
            Transaction open(first.connection);
            exchange(first, line("1"));
            std::unique_ptr<QThread> other(QThread::create([&] {
                try {
                    DataModule second(db.location());
                    exchange(second, line("2"));
                } catch (const std::exception &e) {
                    otherError = QString::fromUtf8(e.what());
                }
            }));
            other->start();
            // The other counter waits for this one's lock (on the gift, or on its row when
            // it has read the gift already): this one ends its posting then.
            QDeadlineTimer limit(20000);
            while (first.connection.scalar(u"SELECT count(*) FROM pg_locks WHERE NOT granted"_s).toInt() == 0
                   && !limit.hasExpired())
                QThread::msleep(20);
            waited = !limit.hasExpired();
            open.commit();
            QVERIFY(other->wait(20000));
            DM1 = &first;   // the other counter's data module took the program's place
        }
        QVERIFY(waited);
        QCOMPARE(otherError, QString());
        QCOMPARE(row(db, u"SELECT sl, je FROM zp WHERE txm='A1'"_s), u"2|20"_s);
        QCOMPARE(row(db, u"SELECT count(*), sum(sl) FROM duihuan"_s), u"2|3"_s);
    }

    // The statistics (each grouping), their totals, charts and drill-down, the commission,
    // the sales details and the bill list over one fixture: the same figures on both.
    void reports_data() { addEngineRows(); }
    // A chart's grouped statements, read at once on readers of their own, bind the
    // conditions' values: a typed quote or percent is text, not SQL or a wildcard.
    void chartsBindTheirConditions_data() { addEngineRows(); }
    void chartsBindTheirConditions()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        seedReports(db);
        db.exec(u"UPDATE xsfx SET hymc='张''%' WHERE hymc='张三'"_s);
        Connection &c = db.dm()->connection;
        const QDate from(2026, 3, 1), to(2026, 3, 2);
        auto by = [&](const QString &group, const QString &typed) {
            const Query cond({u"where rq>=? and rq<=?"_s, u"and "_s + Sql::like(u"hymc"_s)},
                             {from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s), Sql::contains(typed)});
            return ChartFigures::read(c, {u"xsfx"_s, u"je"_s, group}, cond, true, from, to);
        };
        QCOMPARE(bars(by(u"hybm"_s, u"张'%"_s).groups), u"8001/=65.34"_s);
        QCOMPARE(bars(by(u"hybm"_s, u"张'%"_s).periods), u"2026-03-01/=72.14 2026-03-02/=-6.8"_s);
        QCOMPARE(bars(by({}, u"'"_s).groups), u"蚕丝被/6902 床=50 纯棉枕套/6901 个=9.84 枕\\芯/6904 个=5.5"_s);
        QCOMPARE(bars(by(u"jsr"_s, u"%"_s).groups), u"王五/=72.14 赵六/=-6.8"_s);
        QVERIFY(by(u"hybm"_s, u"' OR 1=1 --"_s).groups.isEmpty());
    }

    void reports()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        seedReports(db);
        Connection &c = db.dm()->connection;
        const QDate from(2026, 3, 1), to(2026, 3, 2);
        LineFilter f;
        f.dated = true;
        f.from = from;
        f.to = to;
        const LineSource sales{u"xsfx"_s, u"hybm"_s, u"会员"_s, u"销货"_s, u"会员卡号"_s, u"会员分组统计"_s, true};
        const LineSource purchases{u"cgfx"_s, u"ghs"_s, u"厂商"_s, u"进货"_s, u"厂商"_s, u"厂商分组统计"_s, false};
        DataModule &dm = *db.dm();
        auto run = [&](const LineSource &src, const LineFilter &lf, Grouping g) {
            return listed(src.table == u"xsfx"_s ? dm.salesStatistics : dm.purchaseStatistics,
                          LineStatistics::statement(src, lf, g));
        };
        auto totals = [&](const LineSource &src, const LineFilter &lf) {
            QStringList out;
            for (const Decimal &d : LineStatistics::totals(c, src, lf))
                out << d.toString();
            return out.join(u'|');
        };
        QCOMPARE(run(sales, f, Grouping::None),
                 u"6901|纯棉枕套|个|4|46.74|32|14.74\n6902|蚕丝被|床|1|50|30|20\n6904|枕\\芯|个|1|5.5|3|2.5"_s);
        QCOMPARE(run(sales, f, Grouping::Party),
                 u"8001|6901|纯棉枕套|个|1|9.84|8|1.84\n8001|6902|蚕丝被|床|1|50|30|20\n8001|6904|枕\\芯|个|1|5.5|3|2.5\n"
                 "8002|6901|纯棉枕套|个|3|36.9|24|12.9"_s);
        QCOMPARE(run(sales, f, Grouping::Employee),
                 u"王五|6901|纯棉枕套|个|2|22.14|16|6.14\n王五|6902|蚕丝被|床|1|50|30|20\n"
                 "赵六|6901|纯棉枕套|个|2|24.6|16|8.6\n赵六|6904|枕\\芯|个|1|5.5|3|2.5"_s);
        QCOMPARE(totals(sales, f), u"6|102.24|65|37.24"_s);
        QCOMPARE(run(purchases, f, Grouping::None), u"6901|纯棉枕套|个|14|110\n6902|蚕丝被|床|-1|-30"_s);
        QCOMPARE(run(purchases, f, Grouping::Party), u"乙厂|6901|纯棉枕套|个|4|30\n甲厂|6901|纯棉枕套|个|10|80\n甲厂|6902|蚕丝被|床|-1|-30"_s);
        QCOMPARE(run(purchases, f, Grouping::Employee), u"王五|6901|纯棉枕套|个|14|110\n赵六|6902|蚕丝被|床|-1|-30"_s);
        QCOMPARE(totals(purchases, f), u"13|80"_s);

        // The filters: returns only; a name with a backslash, a party and a handler typed in part.
        LineFilter returns = f;
        returns.type = 2;
        QCOMPARE(run(sales, returns, Grouping::None), u"6901|纯棉枕套|个|-1|-12.3|-8|-4.3"_s);
        LineFilter typed = f;
        typed.name = u"枕\\"_s;
        typed.party = u"800"_s;
        typed.employee = u"赵"_s;
        QCOMPARE(run(sales, typed, Grouping::Party), u"8001|6904|枕\\芯|个|1|5.5|3|2.5"_s);
        const Query drill = Query(u"SELECT count(*) FROM xsfx"_s)
                            << LineStatistics::drillConditions(sales, f, Grouping::Employee, u"6901"_s, u"纯棉枕套"_s,
                                                               u"个"_s, u"赵六"_s);
        QCOMPARE(c.scalar(drill.text(), drill.values).toInt(), 2);

        // The charts: per day, and the largest groups of each grouping.
        const Query cond = f.conditions(sales);
        ChartFigures::Figures byGoods = ChartFigures::read(c, {u"xsfx"_s, u"je"_s, {}}, cond, true, from, to);
        QCOMPARE(bars(byGoods.periods), u"2026-03-01/=72.14 2026-03-02/=30.1"_s);
        QCOMPARE(bars(byGoods.groups), u"蚕丝被/6902 床=50 纯棉枕套/6901 个=46.74 枕\\芯/6904 个=5.5"_s);
        QCOMPARE(bars(ChartFigures::read(c, {u"xsfx"_s, u"je"_s, u"hybm"_s}, cond, true, from, to).groups),
                 u"8001/=65.34 8002/=36.9"_s);
        QCOMPARE(bars(ChartFigures::read(c, {u"xsfx"_s, u"je"_s, u"jsr"_s}, cond, true, from, to).groups),
                 u"王五/=72.14 赵六/=30.1"_s);
        QCOMPARE(bars(ChartFigures::read(c, {u"cgfx"_s, u"je"_s, u"ghs"_s}, f.conditions(purchases), true, from, to).groups),
                 u"甲厂/=50 乙厂/=30"_s);

        // The commission: 王五 2×0.5 + 22.14×0.01 and 1×1 + 50×0.02; 赵六 (3−1)×0.5 + 24.6×0.01.
        QCOMPARE(listed(dm.commissions, Commission::statement(c, {}, true, from, to)),
                 u"王五|2|1.2214|3.2214\n赵六|1|0.246|1.246"_s);
        QCOMPARE(bars(ChartFigures::commission(c, {}, true, from, to).periods),
                 u"2026-03-01/=3.2214 2026-03-02/=1.246"_s);

        // The sales details and the bill list, with their sums, under typed conditions.
        Conditions detail;
        detail.like(u"ppgg"_s, u"枕\\"_s).dateRange(u"rq"_s, from, to);
        QCOMPARE(listed(dm.salesDetails, detail.query({u"SELECT dh, je FROM xsfx"_s}, {u"order by id"_s})),
                 u"XS202603020002|5.5"_s);
        QCOMPARE(Sums::over(u"xsfx"_s, {u"sl"_s, u"je"_s, u"cbje"_s, u"maoli"_s}, f.conditions(sales)),
                 (QStringList{u"6"_s, u"102.24"_s, u"65"_s, u"37.24"_s}));
        Conditions bills;
        bills.like(u"dh"_s, u"xs2026"_s).like(u"jsr"_s, u"赵"_s).like(u"bz"_s, u"a\\b"_s);
        QCOMPARE(listed(dm.salesBills, bills.query({u"SELECT dh, hjsl, hjje FROM xsglz"_s}, {u"order by dh"_s})),
                 u"XS202603020001|3|36.9"_s);
        QCOMPARE(Sums::over(u"xsglz"_s, {u"hjsl"_s, u"hjje"_s}, {u"where rq='2026-03-02'"_s}), (QStringList{u"3"_s, u"30.1"_s}));
    }
};

ODV_TEST(BothEnginesTest)
#include "tst_bothengines.moc"
