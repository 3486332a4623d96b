#include "PgServer.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "util/Decimal.h"
#include <QElapsedTimer>
#include <thread>

using namespace Qt::StringLiterals;

// The engine on a database server, through the same Connection the program uses: values
// exact, statements and parameters as the program writes them, transactions and
// snapshots, failures with the server's code, stopping a statement, the goods search.
class PgEngineTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    // Amounts come back exact (numeric on the server), integers as integers, texts as
    // texts; a parameter bound as a decimal, a text or an integer is read as the column
    // wants it.
    void valuesRoundTrip()
    {
        PgServer::TempDb db;
        Connection c;
        c.open(db.location(), {});
        c.exec(u"CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a REAL, n INTEGER, s TEXT)"_s);
        Statement in(c, u"INSERT INTO t (a, n, s) VALUES (:a, :n, :s)"_s);
        in.bind(u":a"_s, QVariant::fromValue(Decimal::fromString(u"123456789012.3456"_s)))
            .bind(u":n"_s, qint64(9007199254740993))
            .bind(u":s"_s, u"纯棉'枕套"_s)
            .run();
        QCOMPARE(c.lastInsertRowid(), 1);
        Statement in2(c, u"INSERT INTO t (a, n, s) VALUES (?, ?, ?)"_s);
        in2.bind(1, QVariant::fromValue(Decimal::fromString(u"0.1"_s))).bind(2, QVariant()).bind(3, u""_s).run();
        QCOMPARE(c.lastInsertRowid(), 2);
        const auto rows = c.rows(u"SELECT a, n, s, a*3, count(*) over () FROM t ORDER BY rowid"_s);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].value<Decimal>().toString(), u"123456789012.3456"_s);
        QCOMPARE(rows[0][1].toLongLong(), qint64(9007199254740993));
        QCOMPARE(rows[0][2].toString(), u"纯棉'枕套"_s);
        QCOMPARE(rows[1][0].value<Decimal>().toString(), u"0.1"_s);
        QVERIFY(rows[1][1].isNull());
        QCOMPARE(rows[1][3].value<Decimal>().toString(), u"0.3"_s);   // exact, not 0.30000000000000004
        QCOMPARE(rows[1][4].toLongLong(), 2);
        QCOMPARE(c.exec(u"UPDATE t SET n = ifnull(n, 0) + 1"_s), 2);
        // A parameter nothing in the statement types is taken as text.
        QCOMPARE(c.scalar(u"SELECT ? "_s.replace(u'?', u"'x'"_s)).toString(), u"x"_s);
        Statement untyped(c, u"SELECT ?"_s);
        untyped.bind(1, u"y"_s);
        QVERIFY(untyped.next());
        QCOMPARE(untyped.value(0).toString(), u"y"_s);
    }

    // Savepoints undo the inner work only; a list read lazily inside a transaction sees its
    // work and can be read beside another; a snapshot keeps what it first read.
    void transactionsAndSnapshots()
    {
        PgServer::TempDb db;
        Connection c;
        c.open(db.location(), {});
        c.exec(u"CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)"_s);
        c.begin();
        c.exec(u"INSERT INTO t (v) SELECT g FROM generate_series(1, 5000) g"_s);
        c.begin();
        c.exec(u"DELETE FROM t"_s);
        c.rollback();
        {
            Statement a(c, u"SELECT v FROM t ORDER BY v"_s), b(c, u"SELECT v FROM t ORDER BY v DESC"_s);
            qint64 sum = 0;
            int n = 0;
            while (a.next() && b.next()) {
                sum += a.value(0).toLongLong() + b.value(0).toLongLong();
                ++n;
            }
            QCOMPARE(n, 5000);
            QCOMPARE(sum, qint64(5000) * 5001);
        }
        c.commit();
        QCOMPARE(c.scalar(u"SELECT count(*) FROM t"_s).toLongLong(), 5000);

        Connection::Snapshot *s = c.openSnapshot();
        QVERIFY(s);
        auto first = c.prepareOn(s, u"SELECT count(*) FROM t"_s);
        QCOMPARE(first->step(), EngineStatement::Row);
        QCOMPARE(first->columnInteger(0), 5000);
        first.reset();
        // Another program deletes meanwhile.
        Connection other;
        other.open(db.location(), {});
        other.exec(u"DELETE FROM t WHERE v > 100"_s);
        auto again = c.prepareOn(s, u"SELECT count(*) FROM t"_s);
        QCOMPARE(again->step(), EngineStatement::Row);
        QCOMPARE(again->columnInteger(0), 5000);
        again.reset();
        c.releaseSnapshot(s);
        QCOMPARE(c.scalar(u"SELECT count(*) FROM t"_s).toLongLong(), 100);
    }

    // A statement of a text used before takes over the one the server kept; a change of
    // the table's shape, made here or after the connection was made again, is seen.
    void statementsKeptOnTheServer()
    {
        PgServer::TempDb db;
        Connection c;
        c.open(db.location(), {});
        c.exec(u"CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)"_s);
        c.exec(u"INSERT INTO t (v) VALUES (7)"_s);
        auto columns = [&] {
            Statement st(c, u"SELECT * FROM t"_s);
            return st.next() ? st.columnCount() : -1;
        };
        auto prepared = [&] {
            return c.scalar(u"SELECT count(*) FROM pg_prepared_statements WHERE statement = 'SELECT * FROM t'"_s).toInt();
        };
        QCOMPARE(columns(), 2);
        QCOMPARE(columns(), 2);
        QCOMPARE(prepared(), 1);   // prepared once, used twice
        c.exec(u"ALTER TABLE t ADD COLUMN w TEXT"_s);
        QCOMPARE(columns(), 3);
        // In a transaction too, and with the lists' reads beside (through cursors).
        c.begin();
        QCOMPARE(columns(), 3);
        auto list = c.prepareOn(nullptr, u"SELECT * FROM t"_s);
        QCOMPARE(list->step(), EngineStatement::Row);
        QCOMPARE(list->columnCount(), 3);
        list.reset();
        c.commit();
        QVERIFY(prepared() <= 2);
    }

    // Failures keep the server's code; a connection that cannot be made names the host.
    void failuresKeepTheirCode()
    {
        PgServer::TempDb db;
        Connection c;
        c.open(db.location(), {});
        c.exec(u"CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT)"_s);
        c.exec(u"CREATE UNIQUE INDEX ux_t ON t (dh)"_s);
        c.exec(u"INSERT INTO t (dh) VALUES ('XS1')"_s);
        try {
            Statement in(c, u"INSERT INTO t (dh) VALUES (?)"_s);
            in.bind(1, u"XS1"_s).run();
            QFAIL("a duplicate number was taken");
        } catch (const DbError &e) {
            QVERIFY(e.isDuplicate());
            QVERIFY(!e.isConflict());
        }
        try {
            c.exec(u"SELECT nosuchcolumn FROM t"_s);
            QFAIL("a wrong statement ran");
        } catch (const DbError &e) {
            QCOMPARE(e.state(), QByteArray("42703"));
        }
        try {
            Connection none;
            none.open(u"server:host=/nonexistent/odv dbname=shop connect_timeout=2"_s, {});
            QFAIL("a server that is not there answered");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(u"/nonexistent/odv"_s), qPrintable(e.message()));
            QVERIFY(e.isConnectionLost());
        }
    }

    // A statement stopped from another thread fails at once.
    void interruptStopsAStatement()
    {
        PgServer::TempDb db;
        Connection c;
        c.open(db.location(), {});
        QElapsedTimer t;
        t.start();
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            c.engine()->interrupt();
        });
        bool failed = false;
        try {
            c.exec(u"SELECT pg_sleep(20)"_s);
        } catch (const DbError &) {
            failed = true;
        }
        stopper.join();
        QVERIFY(failed);
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(c.scalar(u"SELECT 1"_s).toLongLong(), 1);   // the session goes on
    }

    // The shop's tables on the server: the goods found by any part of name and code
    // through the search function, over the trigram indexes.
    void shopOnTheServer()
    {
        PgServer::TempDb db;
        Schema::createServerDatabase(db.conninfo());
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::createServerDatabase(db.conninfo()));
        Connection c;
        c.open(db.location(), {});
        QVERIFY(c.hasTable(u"xsglz"_s));
        QCOMPARE(c.scalar(u"SELECT mczc FROM danwei"_s).toString(), u"示例家纺店"_s);
        c.exec(u"INSERT INTO sp (txm, ppgg, dw, kcsl) VALUES ('6901', '纯棉枕套', '个', 1), ('6902', '蚕丝被', '床', 2), "
               u"('A77', 'Pillow', '个', 3)"_s);
        c.addSearchFunction({u"goods_found"_s, 2,
                             u"SELECT id FROM sp WHERE ppgg LIKE '%' || ?1 || '%' AND txm LIKE '%' || ?2 || '%' ORDER BY id"_s,
                             {}});
        QCOMPARE(c.scalar(u"SELECT count(*) FROM sp WHERE id IN (SELECT id FROM goods_found('枕', ''))"_s).toLongLong(), 1);
        QCOMPARE(c.scalar(u"SELECT count(*) FROM sp WHERE id IN (SELECT id FROM goods_found('pillow', 'a7'))"_s).toLongLong(), 1);
        QCOMPARE(c.scalar(u"SELECT count(*) FROM sp WHERE id IN (SELECT id FROM goods_found('', '69'))"_s).toLongLong(), 2);
        // A dataset over a table edits its rows by id, as on the file.
        Dataset d(&c, u"d"_s);
        d.setSql(u"select*from sp order by id"_s);
        d.open();
        QCOMPARE(d.recordCount(), 3);
        d.edit();
        d.setField(u"kcsl"_s, QVariant::fromValue(Decimal::fromString(u"7.25"_s)));
        d.post();
        d.append();
        d.setField(u"txm"_s, u"6903"_s);
        d.setField(u"ppgg"_s, u"毛巾"_s);
        d.post();
        QCOMPARE(c.scalar(u"SELECT kcsl FROM sp WHERE txm='6901'"_s).value<Decimal>().toString(), u"7.25"_s);
        QCOMPARE(c.scalar(u"SELECT count(*) FROM sp"_s).toLongLong(), 4);
        QCOMPARE(d.text(u"id"_s), c.scalar(u"SELECT max(id) FROM sp"_s).toString());
    }
};

ODV_TEST(PgEngineTest)
#include "tst_pgengine.moc"
