/*
 * Tests the delivered key-protected database and the Dataset layer over it, each on a fresh
 * TestDb. DeliveredDatabaseTest reads the file's tables, seed rows, key and journal mode through
 * the Connection. DatasetTest drives datasets held by the DataModule or built on its connection.
 * It covers reopening with plain or bound statements, navigation, edit, append, post and delete,
 * value conversion, which results can be edited, sorting by grid title clicks, how a DbGrid
 * follows the dataset, and transaction rollback.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "util/Password.h"
#include <QSignalSpy>

using namespace Qt::StringLiterals;

class DeliveredDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void holdsTheDeliveredRows()
    {
        TestDb db;
        Connection &c = db.dm()->connection;
        QStringList tables;
        // Names starting with sqlite belong to the engine and are left out of the count.
        for (const auto &r : c.rows(u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name"_s))
            tables << r[0].toString();
        QCOMPARE(tables.size(), 30);   // the shop's 29 and the audit trail
        // Every counter column only grows: the id of a deleted last row is never given again.
        int withCounter = 0;
        for (const QString &t : tables) {
            bool counted = false;
            // Each table_info row describes one column, with its name at index 1; a table counts
            // only if a column is named exactly id.
            for (const auto &col : c.rows(u"PRAGMA table_info(%1)"_s.arg(t)))
                counted = counted || col.value(1).toString() == u"id"_s;
            if (!counted)
                continue;
            ++withCounter;
            // Insert, delete that maximum id, insert again: the new id must be above the deleted
            // one, so with 5 deleted the next is 6, not 5. The last delete removes the second test
            // row, leaving the table as delivered.
            c.exec(u"INSERT INTO %1 DEFAULT VALUES"_s.arg(t));
            const qint64 first = c.scalar(u"SELECT max(id) FROM %1"_s.arg(t)).toLongLong();
            c.exec(u"DELETE FROM %1 WHERE id=%2"_s.arg(t).arg(first));
            c.exec(u"INSERT INTO %1 DEFAULT VALUES"_s.arg(t));
            QVERIFY2(c.scalar(u"SELECT max(id) FROM %1"_s.arg(t)).toLongLong() > first, qPrintable(t));
            c.exec(u"DELETE FROM %1 WHERE id>%2"_s.arg(t).arg(first));
        }
        // At least 20 tables must have the counter, so a loop that finds none cannot pass.
        QVERIFY(withCounter >= 20);

        QCOMPARE(c.scalar(u"SELECT count(*) FROM danwei"_s).toInt(), 1);
        QCOMPARE(c.scalar(u"SELECT dy FROM danwei"_s).toString(), u"不打印"_s);
        QVERIFY(!c.scalar(u"SELECT mcdy FROM danwei"_s).toString().isEmpty());
        // The administrator's stored password must be a hash that verifies with the exact text and
        // fails with a trailing space, so verify does not trim.
        const QString stored = c.scalar(u"SELECT yhmm FROM yhsz WHERE yhmc='系统管理员'"_s).toString();
        QVERIFY(Password::isHashed(stored));
        QVERIFY(Password::verify(stored, u"888"_s));
        QVERIFY(!Password::verify(stored, u"888 "_s));
        QStringList rights;
        for (const auto &r : c.rows(u"SELECT qx FROM quanxian WHERE yh='系统管理员' ORDER BY rowid"_s))
            rights << r[0].toString();
        // The administrator's rights, read in rowid order, must equal Schema::permissionNames() in
        // order and count.
        QCOMPARE(rights, Schema::permissionNames());
        QCOMPARE(c.rows(u"SELECT dj, zk FROM dj"_s), (QList<QVariantList>{{u"无卡顾客"_s, QVariant::fromValue(Decimal(1))}}));
        auto kh = c.rows(u"SELECT bm, mc, dj, ztbj FROM kh"_s);
        QCOMPARE(kh.size(), 1);
        QCOMPARE(kh[0], (QVariantList{u"0"_s, u"无卡顾客"_s, u"无卡顾客"_s, u"可用"_s}));
        QCOMPARE(c.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    }

    void cannotBeReadWithoutTheKey()
    {
        TestDb db;
        const QString path = db.path();
        // No key, an arbitrary key and a fixed wrong key must each throw, and every failed open
        // must leave the connection reporting not open.
        for (const QByteArray &key : {QByteArray(), QByteArray("wrong"), QByteArray("oj0n5ro7")}) {
            Connection c;
            QVERIFY_THROWS_EXCEPTION(DbError, c.open(path, key));
            QVERIFY(!c.isOpen());
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The plain engine's header text must appear nowhere in the file, so the contents are not
        // stored in the clear.
        QVERIFY(!f.readAll().contains("SQLite format 3"));
    }

    void missingFileIsRefused()
    {
        // A path that does not exist and a file of junk both make the DataModule constructor
        // throw.
        QVERIFY_THROWS_EXCEPTION(DbError, DataModule dm(u"/nonexistent/ODVData1.mdb"_s));
        QTemporaryDir dir;
        const QString junk = dir.filePath(u"ODVData1.mdb"_s);
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a database");
        f.close();
        QVERIFY_THROWS_EXCEPTION(DbError, DataModule dm(junk));
    }

    void datesCompareAsText()
    {
        TestDb db;
        db.exec(u"INSERT INTO xsfx (dh, rq) VALUES ('a','2023-12-31'),('b','2024-01-01'),('c','2024-01-02'),('d','2023-01-09')"_s);
        // Dates are ISO text, so plain text comparison orders them: '2023-12-31' and '2023-01-09'
        // fall before '2024-01-01', and only b and c pass.
        QCOMPARE(db.scalar(u"SELECT group_concat(dh, '') FROM (SELECT dh FROM xsfx WHERE rq>='2024-01-01' ORDER BY dh)"_s).toString(), u"bc"_s);
    }
};

class DatasetTest : public QObject {
    Q_OBJECT
private slots:
    void readsFieldsAsAmountsAndText()
    {
        TestDb db;
        db.exec(u"INSERT INTO sp (txm, ppgg, kcsl, kcjg, xj) VALUES ('0075','枕头',11.685,12.3,0)"_s);
        Dataset *q = db.dm()->goods;
        q->reopen(QStringList{u"SELECT * FROM sp"_s, u"order by id"_s});
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->text(u"txm"_s), u"0075"_s);
        // kcsl comes back exactly as the decimal 11.685, while text() gives 12.3 and 0 without
        // trailing zeros, and a null field reads as empty text.
        QCOMPARE(q->dec(u"kcsl"_s), Decimal::fromString(u"11.685"_s));
        QCOMPARE(q->text(u"kcjg"_s), u"12.3"_s);
        QCOMPARE(q->text(u"xj"_s), u"0"_s);
        QVERIFY(q->isNull(u"ms"_s));
        QCOMPARE(q->text(u"ms"_s), QString());
        // An unknown field name throws instead of giving a null value.
        QVERIFY_THROWS_EXCEPTION(DbError, q->value(u"nosuch"_s));
        // The first field of an aggregate, by position.
        q->reopen(u"SELECT sum(kcsl), sum(kcje) FROM sp"_s);
        // Aggregate fields are read by position; sum over a column that holds no values is null.
        QCOMPARE(q->text(0), u"11.685"_s);
        QVERIFY(q->value(1).isNull());
    }

    void editsRowsByRowidAlsoWithoutId()
    {
        TestDb db;
        Dataset *q = db.dm()->permissions;
        q->reopen(u"select * from quanxian where yh='系统管理员'"_s);
        // The administrator starts with 9 rights rows: one is renamed and the following one
        // deleted, leaving 8 in the table.
        QCOMPARE(q->recordCount(), 9);
        q->locate(u"qx"_s, u"财务管理"_s);
        q->edit();
        q->setField(u"qx"_s, u"改过"_s);
        q->post();
        // The edited row stays current after post, so next() lands on the row after it, which is
        // then deleted.
        q->next();
        q->deleteCurrent();
        QCOMPARE(db.scalar(u"SELECT count(*) FROM quanxian WHERE qx='改过'"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM quanxian"_s).toInt(), 8);
        q->append();
        // A value holding a quote is stored exactly as typed and later found through a bound
        // lookup.
        q->setField(u"yh"_s, u"O'Neil"_s);
        q->setField(u"qx"_s, u"基本资料"_s);
        q->post();
        QCOMPARE(q->recordCount(), 9);
        // The appended row becomes current as the last of 9, at index 8.
        QCOMPARE(q->currentIndex(), 8);
        QVERIFY(db.dm()->connection.exists(u"select yh from quanxian where yh=?"_s, {u"O'Neil"_s}));
    }

    void appendAssignsTheCounter()
    {
        TestDb db;
        Dataset *q = db.dm()->categories;
        q->reopen(u"SELECT * FROM lb order by id"_s);
        for (const QString &name : {u"床单"_s, u"被套"_s}) {
            q->append();
            q->setField(u"lb"_s, name);
            q->post();
        }
        // The two appends get ids 1 and 2, and the last appended row is still current, so its id
        // is what text() reads.
        QCOMPARE(q->text(u"id"_s), u"2"_s);
        QCOMPARE(q->text(u"lb"_s), u"被套"_s);
        q->first();
        q->deleteCurrent();
        q->append();
        q->setField(u"lb"_s, u"枕头"_s);
        q->post();
        QCOMPARE(q->text(u"id"_s), u"3"_s);   // never reused
        // Numbers set as text are stored as numbers; text that is not a number is refused.
        Dataset *sp = db.dm()->goods;
        sp->reopen(u"select * from sp"_s);
        sp->append();
        // The text 2.50 is stored as the real 2.5, and 1.2.3 throws at setField, before post,
        // leaving the row still postable.
        sp->setField(u"kcsl"_s, u"2.50"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, sp->setField(u"kcjg"_s, u"1.2.3"_s));
        sp->post();
        QCOMPARE(db.scalar(u"SELECT typeof(kcsl) || kcsl FROM sp"_s).toString(), u"real2.5"_s);
    }

    void joinsAndAggregatesAreReadOnly()
    {
        TestDb db;
        Dataset *q = db.dm()->members;
        q->reopen(u"select kh.bm, dj.zk from kh, dj where kh.dj=dj.dj"_s);
        // A join, a count and a distinct result refuse edit() by throwing, while plain columns of
        // one table can be edited.
        QVERIFY(!q->isEditable());
        QVERIFY_THROWS_EXCEPTION(DbError, q->edit());
        q->reopen(u"select count(*) from kh"_s);
        QVERIFY(!q->isEditable());
        q->reopen(u"select distinct dj from kh"_s);
        QVERIFY(!q->isEditable());
        q->reopen(u"select bm, mc from kh"_s);
        QVERIFY(q->isEditable());
    }

    // Whether a result can be edited follows what its rows are, never the text searched for.
    void editabilityFollowsTheResult_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("editable");
        // Each keyword here sits in a string literal, a quoted name or a comment, so only the
        // statement's real shape decides.
        QTest::newRow("a searched 'union'") << u"select * from kh where mc like '%union%'"_s << true;
        QTest::newRow("a searched 'except' and 'group by'")
            << u"select bm, mc from kh where bz='except' or mc='group by' or lxdz like '%distinct%' or bm='7'"_s << true;
        QTest::newRow("a quoted name and a comment")
            << u"select \"bm\", [mc] from kh -- union\n where bm<>'' /* except */"_s << true;
        // A grouping subquery in the condition leaves the outer rows editable.
        QTest::newRow("a grouping subquery in the condition")
            << u"select * from kh where dj in (select dj from dj group by dj)"_s << true;
        QTest::newRow("union") << u"select bm, mc from kh union select bm, mc from kh"_s << false;
        QTest::newRow("except") << u"select bm from kh except select dj from dj"_s << false;
        // A join makes the result read-only even when only one table's columns are selected.
        QTest::newRow("join on one table's columns") << u"select kh.bm, kh.mc from kh join dj on kh.dj=dj.dj"_s << false;
        QTest::newRow("group by") << u"select dj from kh group by dj"_s << false;
        QTest::newRow("aggregate") << u"select max(zjf) from kh"_s << false;
        QTest::newRow("computed column") << u"select bm, zjf+1 from kh"_s << false;
        QTest::newRow("distinct") << u"SELECT DISTINCT dj FROM kh"_s << false;
    }
    void editabilityFollowsTheResult()
    {
        QFETCH(QString, sql);
        QFETCH(bool, editable);
        TestDb db;
        // This row has mc 'union' and bm '7', so every editable case finds at least one row.
        db.exec(u"INSERT INTO kh (bm, mc, dj) VALUES ('7', 'union', '无卡顾客')"_s);
        Dataset *q = db.dm()->members;
        q->reopen(sql);
        QCOMPARE(q->isEditable(), editable);
        if (!editable) {
            QVERIFY_THROWS_EXCEPTION(DbError, q->edit());
            return;
        }
        QVERIFY(!q->isEmpty());
        // setField on an editable result is accepted without a prior edit(), and post writes it to
        // kh.
        q->setField(u"mc"_s, u"改"_s);
        q->post();
        QCOMPARE(db.scalar(u"SELECT count(*) FROM kh WHERE mc='改'"_s).toInt(), 1);
    }

    // A result wider than any fixed mask: every column is written and read back.
    void wideRowsRoundTrip()
    {
        TestDb db;
        QStringList cols;
        for (int c = 0; c < 70; ++c)
            cols << u"c%1 TEXT"_s.arg(c);
        db.exec(u"CREATE TABLE wide (id INTEGER PRIMARY KEY AUTOINCREMENT, "_s + cols.join(u',') + u")"_s);
        Dataset q(&db.dm()->connection, u"AQwide"_s);
        q.reopen(u"SELECT * FROM wide"_s);
        // The 70 text columns and the counter give 71 fields.
        QCOMPARE(q.fieldCount(), 71);
        q.append();
        for (int c = 0; c < 70; c += 2)   // every other column, so the set given is no prefix
            q.setField(u"c%1"_s.arg(c), u"v%1"_s.arg(c));
        q.post();
        QCOMPARE(q.text(u"id"_s), u"1"_s);
        q.append();
        // The second row sets only the last column, so all the others must be stored as null.
        q.setField(u"c69"_s, u"only the last"_s);
        q.post();
        q.first();
        // Only c67 of the first row changes; its other columns must stay as first posted.
        q.setField(u"c67"_s, u"changed"_s);
        q.post();
        // refresh reads the rows again from the file, so the checks below see stored values.
        q.refresh();
        QCOMPARE(q.recordCount(), 2);
        q.first();
        for (int c = 0; c < 70; ++c) {
            const QString want = c == 67 ? u"changed"_s : c % 2 == 0 ? u"v%1"_s.arg(c) : QString();
            QCOMPARE(q.text(u"c%1"_s.arg(c)), want);
        }
        q.next();
        QCOMPARE(q.text(u"c69"_s), u"only the last"_s);
        QCOMPARE(q.text(u"c68"_s), QString());
        // The file itself is checked too: row 1 keeps c66 and c68 and has c67 changed, and row 2's
        // c68 is null.
        QCOMPARE(db.scalar(u"SELECT c68 || c66 || c67 FROM wide WHERE id=1"_s).toString(), u"v68v66changed"_s);
        QVERIFY(db.scalar(u"SELECT c68 FROM wide WHERE id=2"_s).isNull());
    }

    // Values at the edges of their held forms come back as they went in: as the dataset
    // holds them after an append, after an edit, and read again from the file.
    void valuesKeepTheirSizeEdges()
    {
        TestDb db;
        db.exec(u"CREATE TABLE v (id INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT, n REAL, i INTEGER, b BLOB)"_s);
        Dataset q(&db.dm()->connection, u"AQv"_s);
        q.reopen(u"SELECT * FROM v"_s);
        const QString t255 = QString(85, u'棉');        // 255 bytes of UTF-8
        const QString t256 = u"x"_s + t255;             // 256
        const QString t300 = QString(300, u'a');
        struct Case { QString t; QString n; qint64 i; QByteArray b; };
        // Each case sits at or just past an edge: text of 255 and 256 UTF-8 bytes and 300
        // characters, four-place decimals at plus and minus 2^31 divided by 10000, integers at
        // 2^31-1, 2^31, -2^31 and -2^31-1, and blobs with a zero byte, empty, and 70000 bytes. The
        // fourth row's text is never set, so it must come back empty.
        const QList<Case> cases{
            {t255, u"214748.3647"_s, 2147483647LL, QByteArray(300, '\1')},
            {t256, u"214748.3648"_s, 2147483648LL, QByteArray("\0x", 2)},
            {t300, u"-214748.3648"_s, -2147483648LL, QByteArray()},
            {QString(), u"-214748.3649"_s, -2147483649LL, QByteArray("y")},
            {u"棉"_s, u"0"_s, 0, QByteArray(70000, 'z')},
        };
        auto check = [&](const char *when) {
            QCOMPARE(q.recordCount(), int(cases.size()));
            for (int r = 0; r < cases.size(); ++r) {
                const Case &c = cases[r];
                // valueAt takes a row and a column index; columns 1 to 4 are t, n, i and b.
                QVERIFY2(Dataset::toText(q.valueAt(r, 1)) == c.t, when);
                QVERIFY2(Dataset::toDecimal(q.valueAt(r, 2)) == Decimal::fromString(c.n), when);
                QVERIFY2(q.valueAt(r, 3).toLongLong() == c.i, when);
                QVERIFY2(q.valueAt(r, 4).toByteArray() == c.b, when);
            }
        };
        for (const Case &c : cases) {
            q.append();
            if (!c.t.isNull())
                q.setField(u"t"_s, c.t);
            q.setField(u"n"_s, QVariant::fromValue(Decimal::fromString(c.n)));
            q.setField(u"i"_s, QVariant::fromValue<qlonglong>(c.i));
            q.setField(u"b"_s, c.b);
            q.post();
        }
        check("appended");
        // An edit of the first row; the others stay as they were.
        q.first();
        // The first row's text goes to 300 characters and back to 255 bytes, so it ends at the
        // edge again after passing through a longer value.
        q.edit();
        q.setField(u"t"_s, t300);
        q.post();
        q.edit();
        q.setField(u"t"_s, t255);
        q.post();
        check("edited");
        q.refresh();
        check("read again");
    }

    void rejectedStatementCarriesTheEngineMessage()
    {
        TestDb db;
        Dataset *q = db.dm()->goods;
        try {
            q->reopen(u"select * from nosuchtable"_s);
            QFAIL("no error");
        } catch (const DbError &e) {
            // The DbError carries the engine's message, which names the missing table, and the
            // failed reopen leaves the dataset closed.
            QVERIFY(e.message().contains(u"nosuchtable"_s));
        }
        QVERIFY(!q->isOpen());
        // The older form "delete * from" runs as a plain delete.
        db.exec(u"INSERT INTO lb (lb) VALUES ('x')"_s);
        // execSql returns the number of rows deleted, here the one inserted just before.
        QCOMPARE(db.dm()->categories->execSql(u"delete * from lb where lb='x'"_s), 1);
    }

    // Typed text is a bound value: quotes, backslashes and the pattern signs are what they
    // are, in a list's statement, its count and its sort by the engine.
    void typedTextIsBound()
    {
        TestDb db;
        // The names hold quotes, a statement separator, a comment start, %, _ and backslashes, all
        // bound with ? on insert and on lookup.
        const QStringList names{u"O'Brien's \"床\"'; drop table sp; --"_s, u"50%_off\\'"_s, u"plain"_s};
        for (const QString &n : names)
            db.dm()->connection.exec(u"INSERT INTO sp (txm, ppgg) VALUES (?, ?)"_s, {n, n});
        Dataset *q = db.dm()->goods;
        q->reopen(Query({u"select * from sp where ppgg=?"_s}, {names[0]}));
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->text(u"ppgg"_s), names[0]);
        // The expected count comes from QString::contains, so %, _ and the backslash must match
        // only themselves in the search; '!' is in no name, so its count is 0.
        for (const QString &part : {u"'s \""_s, u"%"_s, u"_"_s, u"\\'"_s, u"!"_s}) {
            q->reopen(Query({u"select * from sp where "_s + Sql::like(u"ppgg"_s), u"order by id"_s},
                            {Sql::contains(part)}));
            int expected = 0;
            for (const QString &n : names)
                expected += n.contains(part) ? 1 : 0;
            QCOMPARE(q->resultCount(), expected);
            // After the engine sorts, the row count must still match, so the bound search value is
            // kept through the sort.
            q->sortBy(u"ppgg DESC"_s);
            QCOMPARE(q->recordCount(), expected);
        }
        // txm got the same text as ppgg, so a bound lookup finds the second name exactly once.
        QCOMPARE(db.dm()->connection.scalar(u"select count(*) from sp where txm=?"_s, {names[1]}).toInt(), 1);
    }

    void titleSortInMemory()
    {
        TestDb db;
        // kcsl holds 2, 10, -1 and NULL, so text order, which puts 10 before 2, differs from
        // numeric order.
        db.exec(u"INSERT INTO sp (ppgg, kcsl) VALUES ('b',2),('a',10),('c',-1),('d',NULL)"_s);
        Dataset *q = db.dm()->goods;
        q->reopen(u"select * from sp order by id"_s);
        auto column = [q](const QString &f) {
            QStringList out;
            for (q->first(); !q->eof(); q->next())
                out << q->text(f);
            return out;
        };
        DbGrid grid;
        grid.setDataSource(db.dm()->goodsModel);
        grid.addColumn(u"ppgg"_s, u"商品名称"_s).addColumn(u"kcsl"_s, u"库存数量"_s);
        // The first click on a title sorts it ascending: NULL first as empty text, then -1, 2, 10.
        grid.titleClick(1);
        QCOMPARE(q->sortText(), u"kcsl ASC"_s);
        QCOMPARE(column(u"kcsl"_s), (QStringList{u""_s, u"-1"_s, u"2"_s, u"10"_s}));   // numeric, not text order
        // A second click on the same title reverses it, and ppgg then reads a, b, c, d because
        // their kcsl are 10, 2, -1 and NULL.
        grid.titleClick(1);
        QCOMPARE(q->sortText(), u"kcsl DESC"_s);
        QCOMPARE(column(u"ppgg"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        QCOMPARE(grid.sortedColumn(), 1);
        // A click on another title starts it ascending and makes it the sorted column, and column
        // 1's header font is no longer bold.
        grid.titleClick(0);
        QCOMPARE(q->sortText(), u"ppgg ASC"_s);
        QCOMPARE(grid.sortedColumn(), 0);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), false);
        q->refresh();   // a refresh keeps the sort, a new statement drops it
        QCOMPARE(q->sortText(), u"ppgg ASC"_s);
        q->reopen(u"select * from sp order by id"_s);
        QCOMPARE(q->sortText(), QString());
        // The grid follows the reopen, so no column is marked as sorted.
        QCOMPARE(grid.sortedColumn(), -1);
    }

    void viewsFollowTheDataset()
    {
        TestDb db;
        db.exec(u"INSERT INTO lb (lb) VALUES ('a'),('b'),('c')"_s);
        Dataset *q = db.dm()->categories;
        DbGrid grid;
        grid.setDataSource(db.dm()->categoriesModel);
        grid.addColumn(u"lb"_s, u"类别"_s);
        grid.setAuditColouring(true);
        QSignalSpy resets(q, &Dataset::reset);
        q->reopen(u"select * from lb order by id"_s);
        QCOMPARE(resets.size(), 1);   // close + open repaint once
        QCOMPARE(grid.model()->rowCount(), 3);
        // The dataset moves: the grid follows; the grid moves: the dataset follows.
        q->last();
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(1, 0));
        QCOMPARE(q->text(u"lb"_s), u"b"_s);
        // Nested disable/enable: one repaint at the last enable.
        resets.clear();
        q->disableControls();
        q->disableControls();
        // Walking every row and refreshing while controls are disabled emit no reset at all.
        for (q->first(); !q->eof(); q->next()) {}
        q->refresh();
        q->enableControls();
        QCOMPARE(resets.size(), 0);
        q->enableControls();
        QCOMPARE(resets.size(), 1);
        // An edit shows at once in the grid.
        q->first();
        q->setField(u"lb"_s, u"甲"_s);
        q->post();
        QCOMPARE(grid.model()->index(0, 0).data().toString(), u"甲"_s);
        // deleteCurrent also removes the row from the grid's model.
        q->deleteCurrent();
        QCOMPARE(grid.model()->rowCount(), 2);
    }

    void auditRowsAndRedRows()
    {
        TestDb db;
        // Row 0 has the first audit mark and quantity 1, row 1 the second mark and quantity -2.
        db.exec(u"INSERT INTO cgfx (shbj, sl) VALUES ('未审核', 1), ('已审核', -2)"_s);
        DbGrid grid;
        grid.setDataSource(db.dm()->purchasesModel);
        grid.addColumn(u"shbj"_s, u"审核"_s).addColumn(u"sl"_s, u"数量"_s);
        grid.setAuditColouring(true);
        // The rule reads sl of the row it is given by field index, so it works for any row without
        // moving the dataset.
        grid.setRedRows([](Dataset *d, int row) { return Dataset::toDecimal(d->valueAt(row, d->fieldIndex(u"sl"_s))) < Decimal(0); });
        db.dm()->purchases->reopen(u"select * from cgfx order by id"_s);
        auto *m = grid.model();
        // Only row 0 gets the (225, 255, 225) background, from its audit mark, and only row 1's
        // quantity cell is red, from the rule.
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(225, 255, 225));
        QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!m->index(0, 1).data(Qt::ForegroundRole).isValid());
        QCOMPARE(m->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    }

    void transactionIsAllOrNothing()
    {
        TestDb db;
        Dataset *q = db.dm()->categories;
        q->reopen(u"select * from lb"_s);
        try {
            // The outer transaction holds a dataset post and an inner transaction that commits,
            // but the failing insert throws before tx.commit. Leaving the scope then undoes
            // everything, the inner commit included.
            Transaction tx(db.dm()->connection);
            q->append();
            q->setField(u"lb"_s, u"半途"_s);
            q->post();
            {
                Transaction inner(db.dm()->connection);
                db.exec(u"INSERT INTO dw (dw) VALUES ('件')"_s);
                inner.commit();
            }
            db.exec(u"INSERT INTO nosuch VALUES (1)"_s);
            tx.commit();
            QFAIL("no error");
        } catch (const DbError &) {
        }
        QCOMPARE(db.scalar(u"select count(*) from lb"_s).toInt(), 0);
        QCOMPARE(db.scalar(u"select count(*) from dw"_s).toInt(), 0);
        QCOMPARE(q->recordCount(), 0);   // the dataset shows what is really stored
        {
            // A transaction committed on its own keeps its row.
            Transaction tx(db.dm()->connection);
            db.exec(u"INSERT INTO dw (dw) VALUES ('件')"_s);
            tx.commit();
        }
        QCOMPARE(db.scalar(u"select count(*) from dw"_s).toInt(), 1);
    }
};

ODV_TEST(DeliveredDatabaseTest)
ODV_TEST(DatasetTest)
#include "tst_dataset.moc"
