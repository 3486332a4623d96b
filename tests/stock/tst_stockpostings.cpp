#include "Fixture.h"
#include "TableDump.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "stock/logic/StockPostings.h"

using namespace Qt::StringLiterals;
using namespace StockPostings;

namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Goods: 6901 枕套 个 at 10 / 100.00 (cost 10, jj 12); 6902 毛巾 条 at 10 / 40.00
// (cost 4, jj 5), category 毛巾; 6903 箱 and 6903 个 of one article (a box holds 12).
struct PostFx {
    TestDb db;
    PostFx()
    {
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje) VALUES "
                u"('6901','枕套','个','床品',12,20,10,10,100),"
                u"('6902','毛巾','条','毛巾',5,8,10,4,40),"
                u"('6903','浴巾','箱','毛巾',60,90,5,48,240)"_s);
        // The lists open, as when the entry dialogs save.
        for (Kind k : {Kind::Purchase, Kind::StockIn, Kind::StockOut})
            listOf(*DM1, k)->reopen(QStringList{u"SELECT * FROM "_s + tableOf(k), u"order by id"_s});
    }
    // "kcsl/kcjg/kcje" of the goods row(s) of a code, by id.
    QString stock(const QString &txm)
    {
        QStringList out;
        for (const auto &r : db.dm()->connection.rows(u"SELECT kcsl,kcjg,kcje FROM sp WHERE txm='%1' ORDER BY id"_s.arg(txm)))
            out << Dataset::toDecimal(r[0]).toString() + u'/' + Dataset::toDecimal(r[1]).format2() + u'/'
                       + Dataset::toDecimal(r[2]).format2();
        return out.join(u',');
    }
    QString val(const QString &sql) { return Dataset::toText(db.scalar(sql)); }
    int count(const QString &table) { return db.scalar(u"SELECT count(*) FROM "_s + table).toInt(); }
};

Line line(const QString &txm, const QString &ppgg, const QString &dw, const char *jg, const char *sl,
          const QString &party = u"甲厂"_s)
{
    Line l;
    l.rq = QDate(2026, 12, 1);
    l.party = party;
    l.jsr = u"王五"_s;
    l.key = {txm, ppgg, dw};
    l.jg = D(jg);
    l.sl = D(sl);
    l.je = (l.jg * l.sl).round2();
    return l;
}
} // namespace

class StockDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    // A purchase and its un-audit at average cost; a second un-audit changes nothing; a
    // modify after the un-audit posts the new line.
    void purchase()
    {
        PostFx f;
        Dataset *list = DM1->purchases;
        // A stock list open on the goods follows the posting, on the row it was on.
        DM1->stockView->reopen(u"SELECT * FROM sp ORDER BY id"_s);
        const auto p = add(*DM1, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "13", "5"));
        QVERIFY(!p.created);
        QCOMPARE(f.stock(u"6901"_s), u"15/11.00/165.00"_s);
        QCOMPARE(list->recordCount(), 1);
        QVERIFY(list->gotoRowid(p.document));
        QCOMPARE(list->text(u"shbj"_s), Audited);
        QCOMPARE(list->text(u"rq"_s), u"2026-12-01"_s);
        QCOMPARE(list->text(u"ghs"_s), u"甲厂"_s);
        QCOMPARE(list->dec(u"je"_s), D("65"));
        QCOMPARE(DM1->stockView->recordCount(), 3);
        QCOMPARE(DM1->stockView->text(u"txm"_s), u"6901"_s);
        QCOMPARE(DM1->stockView->dec(u"kcsl"_s), D("15"));

        // Modify is refused while the row is audited.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 modify(*DM1, Kind::Purchase, p.document, line(u"6901"_s, u"枕套"_s, u"个"_s, "13", "1")));
        QCOMPARE(f.stock(u"6901"_s), u"15/11.00/165.00"_s);

        QCOMPARE(unaudit(*DM1, Kind::Purchase, p.document), Unaudit::Done);
        QCOMPARE(f.stock(u"6901"_s), u"10/10.00/100.00"_s);
        QCOMPARE(list->text(u"shbj"_s), NotAudited);
        QCOMPARE(unaudit(*DM1, Kind::Purchase, p.document), Unaudit::AlreadyUnaudited);
        QCOMPARE(f.stock(u"6901"_s), u"10/10.00/100.00"_s);

        modify(*DM1, Kind::Purchase, p.document, line(u"6901"_s, u"枕套"_s, u"个"_s, "10", "-3"));
        QCOMPARE(f.stock(u"6901"_s), u"7/10.00/70.00"_s);
        QCOMPARE(f.val(u"SELECT shbj||sl||'/'||je FROM cgfx"_s), u"已审核-3.0/-30.0"_s);
        QCOMPARE(f.count(u"cgfx"_s), 1);
    }

    // A key no goods row has: the posting creates the row in "未知"; the un-audit of a
    // line whose goods row has gone re-creates it marked "未知".
    void unknownGoods()
    {
        PostFx f;
        const QString nasty = u"'; drop table sp; --"_s;
        const auto p = add(*DM1, Kind::Purchase, line(nasty, u"新品“被套”"_s, u"套"_s, "12.5", "4"));
        QVERIFY(p.created);
        QCOMPARE(f.val(u"SELECT lb||'|'||coalesce(ztbj,'null')||'|'||kcsl||'|'||kcjg||'|'||kcje FROM sp WHERE txm="
                       u"'''; drop table sp; --'"_s),
                 u"未知|null|4.0|12.5|50.0"_s);
        f.db.exec(u"DELETE FROM sp WHERE lb='未知'"_s);
        unaudit(*DM1, Kind::Purchase, p.document);
        QCOMPARE(f.val(u"SELECT ztbj||'|'||kcsl||'|'||kcje FROM sp WHERE ppgg='新品“被套”'"_s), u"未知|-4.0|-50.0"_s);

        // A stock-out of an unknown key: stock −q and value −m.
        const auto out = add(*DM1, Kind::StockOut, line(u"7001"_s, u"靠垫"_s, u"个"_s, "3", "2", u"报损"_s));
        QCOMPARE(f.stock(u"7001"_s), u"-2/3.00/-6.00"_s);
        QVERIFY(DM1->stockOuts->gotoRowid(out.document));
        QCOMPARE(DM1->stockOuts->text(u"lx"_s), u"报损"_s);
    }

    // Hostile codes and names: the purchase makes the goods row of exactly that key, and its
    // un-audit, reading the key back from the stored line, finds that row again; nothing
    // else changes.
    void hostileKeys_data()
    {
        QTest::addColumn<QString>("text");
        const QStringList inputs{u"'"_s, u"''"_s, u"\\'"_s, u"\\"_s, u"%"_s, u"_"_s, u"$$"_s, u"x\\' OR 1=1 --"_s,
                                 u"'; DROP TABLE sp; --"_s, QString(QChar(0xD800)), QString(300, u'\'')};
        for (const QString &t : inputs)
            QTest::newRow(qPrintable(t.left(24))) << t;
    }
    void hostileKeys()
    {
        QFETCH(QString, text);
        PostFx f;
        Connection &c = f.db.dm()->connection;
        const QStringList before = TableDump::rows(c);
        const auto p = add(*DM1, Kind::Purchase, line(text, text, u"个"_s, "2", "3"));
        QVERIFY(p.created);
        QCOMPARE(unaudit(*DM1, Kind::Purchase, p.document), Unaudit::Done);
        const QStringList changed = TableDump::difference(before, TableDump::rows(c));
        QCOMPARE(changed.size(), 2);
        const QString goods = changed.filter(u"+ sp 4: "_s).value(0), bill = changed.filter(u"+ cgfx 1: "_s).value(0);
        QVERIFY2(goods.contains(u"| kcsl=0 |"_s) && goods.contains(u"| kcje=0"_s), qPrintable(goods));
        QVERIFY2(bill.contains(u"shbj=未审核"_s), qPrintable(bill));
        QCOMPARE(c.scalar(u"SELECT count(*) FROM sp WHERE txm=ppgg AND txm=(SELECT txm FROM cgfx)"_s).toInt(), 1);
    }

    // Stock-in and stock-out at cost: the document's price does not enter the goods row.
    void atCost()
    {
        PostFx f;
        const auto in = add(*DM1, Kind::StockIn, line(u"6902"_s, u"毛巾"_s, u"条"_s, "6", "5", u"盘盈"_s));
        QCOMPARE(f.stock(u"6902"_s), u"15/4.00/60.00"_s);
        unaudit(*DM1, Kind::StockIn, in.document);
        QCOMPARE(f.stock(u"6902"_s), u"10/4.00/40.00"_s);
        QCOMPARE(DM1->stockIns->text(u"shbj"_s), NotAudited);

        const auto out = add(*DM1, Kind::StockOut, line(u"6902"_s, u"毛巾"_s, u"条"_s, "4", "12", u"报损"_s));
        QCOMPARE(f.stock(u"6902"_s), u"-2/4.00/-8.00"_s);
        unaudit(*DM1, Kind::StockOut, out.document);
        QCOMPARE(f.stock(u"6902"_s), u"10/4.00/40.00"_s);
    }

    // A failure in the middle of a posting leaves neither the document row nor the goods
    // row changed, and the list shows what is stored.
    void failureHalfway()
    {
        PostFx f;
        const qint64 first = add(*DM1, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "13", "5")).document;
        f.db.failOn(u"no_stock"_s, u"BEFORE UPDATE OF kcsl ON sp"_s, u"stock locked"_s);

        QVERIFY_THROWS_EXCEPTION(DbError, add(*DM1, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "13", "5")));
        QCOMPARE(f.count(u"cgfx"_s), 1);
        QCOMPARE(DM1->purchases->recordCount(), 1);
        QCOMPARE(f.stock(u"6901"_s), u"15/11.00/165.00"_s);

        QVERIFY_THROWS_EXCEPTION(DbError, unaudit(*DM1, Kind::Purchase, first));
        QCOMPARE(f.val(u"SELECT shbj FROM cgfx"_s), Audited);
        QCOMPARE(DM1->purchases->text(u"shbj"_s), Audited);

        DM1->stockView->reopen(u"SELECT * FROM sp WHERE txm='6902'"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, modify(*DM1, Kind::Purchase, first + 1, line(u"6902"_s, u"毛巾"_s, u"条"_s, "1", "1")));
        QVERIFY_THROWS_EXCEPTION(DbError, restock(*DM1, DM1->stockView->currentRowid(),
                                                  {QDate::currentDate(), u"甲厂"_s, u"系统管理员"_s, D("5"), D("10")}));
        QCOMPARE(f.count(u"cgfx"_s), 1);
        QCOMPARE(f.stock(u"6902"_s), u"10/4.00/40.00"_s);

        const qint64 box = DM1->stockView->currentRowid();
        QVERIFY_THROWS_EXCEPTION(DbError, convert(*DM1, {box, D("2"), {u"6904"_s, u"浴巾"_s, u"条"_s}, D("24")}));
        QCOMPARE(f.count(u"sp"_s), 3);
    }

    // The goods' running stock value may reach the amounts' range's end, and is stored to
    // the last decimal; a purchase that would take it past is refused with nothing
    // written (the value used to be saved and read back changed, or not at all).
    void stockValueAtTheRangesEnd()
    {
        PostFx f;
        add(*DM1, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "300000000000", "1"));
        add(*DM1, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "124877906894", "2"));
        QCOMPARE(f.val(u"SELECT kcje FROM sp WHERE txm='6901'"_s), u"549755813888"_s);
        QCOMPARE(f.stock(u"6901"_s), u"13/42288908760.62/549755813888.00"_s);
        const QString before = f.stock(u"6901"_s);
        try {
            add(*DM1, Kind::Purchase, line(u"6901"_s, u"枕套"_s, u"个"_s, "0.01", "1"));
            QFAIL("posted");
        } catch (const DecimalError &e) {
            QCOMPARE(e.message(), Decimal::rangeMessage());
        }
        QCOMPARE(f.count(u"cgfx"_s), 2);
        QCOMPARE(DM1->purchases->recordCount(), 2);
        QCOMPARE(f.stock(u"6901"_s), before);
    }

    // Restock: an audited purchase "补货" and the average cost, posted from the row as
    // stored (not as the view read it), shown on the view's row.
    void restocking()
    {
        PostFx f;
        Dataset *kc = DM1->stockView;
        kc->reopen(u"SELECT * FROM sp ORDER BY id"_s);
        kc->setCurrentIndex(1);
        const qint64 rowid = kc->currentRowid();
        restock(*DM1, rowid, {QDate(2026, 12, 3), u"乙厂"_s, u"系统管理员"_s, D("5"), D("10")});
        QCOMPARE(f.stock(u"6902"_s), u"20/4.50/90.00"_s);
        QCOMPARE(kc->dec(u"kcsl"_s), D("20"));
        QCOMPARE(kc->dec(u"kcjg"_s), D("4.5"));
        QCOMPARE(f.val(u"SELECT shbj||rq||ghs||jsr||txm||ppgg||dw||jg||'/'||sl||'/'||je||bz FROM cgfx"_s),
                 u"已审核2026-12-03乙厂系统管理员6902毛巾条5.0/10.0/50.0补货"_s);
        QCOMPARE(DM1->purchases->recordCount(), 1);   // the open purchase list shows it

        // Someone else changed the row since the view read it.
        f.db.exec(u"UPDATE sp SET kcsl=0, kcje=0 WHERE txm='6902'"_s);
        restock(*DM1, rowid, {QDate(2026, 12, 3), u"乙厂"_s, u"系统管理员"_s, D("5"), D("2")});
        QCOMPARE(f.stock(u"6902"_s), u"2/5.00/10.00"_s);
    }

    // Conversion: the source at its cost, the target at its own; a missing target row is
    // created at cost 0.
    void conversion()
    {
        PostFx f;
        f.db.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,kcsl,kcjg,kcje) VALUES ('6903','浴巾','条','毛巾',3,4.5,13.5)"_s);
        Dataset *kc = DM1->stockView;
        kc->reopen(u"SELECT * FROM sp WHERE txm='6903' AND dw='箱'"_s);
        const qint64 box = kc->currentRowid();
        convert(*DM1, {box, D("2"), {u"6903"_s, u"浴巾"_s, u"条"_s}, D("24")});
        QCOMPARE(f.stock(u"6903"_s), u"3/48.00/144.00,27/4.50/121.50"_s);
        QCOMPARE(kc->dec(u"kcsl"_s), D("3"));   // the view follows its own row

        const auto p = convert(*DM1, {box, D("1"), {u"6903"_s, u"浴巾"_s, u"块"_s}, D("12")});
        QVERIFY(p.created);
        QCOMPARE(f.val(u"SELECT lb||'|'||kcsl||'|'||kcjg||'|'||kcje FROM sp WHERE dw='块'"_s), u"未知|12.0|0.0|0.0"_s);
        QCOMPARE(f.stock(u"6903"_s).section(u',', 0, 0), u"2/48.00/96.00"_s);
    }

    // Zeroing touches the rows the dataset holds, keeps their unit costs, and reports
    // its progress to the end.
    void zeroing()
    {
        PostFx f;
        Dataset *kc = DM1->stockView;
        kc->reopen(u"select * from sp\nwhere lb='毛巾'"_s);
        QList<qint64> rows;
        for (int r = 0; r < kc->recordCount(); ++r) {
            kc->setCurrentIndex(r);
            rows << kc->currentRowid();
        }
        int last = 0, total = 0;
        QCOMPARE(zero(*DM1, rows, [&](int done, int n) { last = done; total = n; }), 2);
        QCOMPARE(last, 2);
        QCOMPARE(total, 2);
        QCOMPARE(f.stock(u"6902"_s), u"0/4.00/0.00"_s);
        QCOMPARE(f.stock(u"6903"_s), u"0/48.00/0.00"_s);
        QCOMPARE(f.stock(u"6901"_s), u"10/10.00/100.00"_s);
        QCOMPARE(kc->dec(u"kcsl"_s), Decimal());
    }
};

ODV_TEST(StockDocumentsTest)
#include "tst_stockpostings.moc"
