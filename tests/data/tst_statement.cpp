/*
 * Exercises Statement, a prepared SQL statement on a Connection that is bound, run or stepped, and
 * then bound again for reuse. Values go in by position or by name and come back as text, Decimal,
 * integer or null. Two statements with the same text are stepped at once, and the engine's error
 * messages are checked as they reach DbError. A Dataset holding a half-fetched result is tested
 * against an UPDATE on its table. Statements are left alive while the connection is closed under
 * them.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Statement.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

// Statements prepared once and reused: binding, reading the house types, errors.
class StatementTest : public QObject {
    Q_OBJECT
private slots:
    void bindsAndReadsTheHouseTypes()
    {
        TestDb db;
        Connection &c = db.dm()->connection;
        {
            // The four placeholders use four prefixes. The binds below name them both with the
            // prefix and without it, so the test expects a name to match its placeholder either
            // way.
            Statement in(c, u"INSERT INTO sp (txm, ppgg, kcsl, jfjs, bz) VALUES (:txm, ?2, ?3, @jf, $bz)"_s);
            in.bind(u":txm"_s, u"a'; drop table sp; --"_s).bind(2, u"纯棉四件套"_s).bind(3, Decimal::fromString(u"12.3456")).bind(u"jf"_s, 7).bindNull(u"bz"_s);
            QCOMPARE(in.run(), 1);
            // Reused with new values; what is not bound again keeps its value.
            in.bind(u"txm"_s, u"b"_s).bind(u"jf"_s, QVariant()).bind(3, QVariant::fromValue(Decimal(-2)));
            QCOMPARE(in.run(), 1);
        }
        // With kcsl > -100, both rows (12.3456 and -2) pass the filter.
        Statement q(c, u"SELECT txm, ppgg, kcsl, jfjs, bz, id FROM sp WHERE kcsl > ? ORDER BY id"_s);
        q.bind(1, Decimal(-100));
        QCOMPARE(q.columnCount(), 6);
        // The column name is matched without regard to case: KCSL finds kcsl at index 2. A name
        // that is not among the columns gives -1.
        QCOMPARE(q.columnIndex(u"KCSL"_s), 2);
        QCOMPARE(q.columnIndex(u"xj"_s), -1);
        QVERIFY(q.next());
        QCOMPARE(q.text(0), u"a'; drop table sp; --"_s);
        QCOMPARE(q.value(1), QVariant(u"纯棉四件套"_s));
        QCOMPARE(q.value(2).value<Decimal>(), Decimal::fromString(u"12.3456"));
        // The integer 7 bound into jfjs is expected to read back as the Decimal 7.
        QCOMPARE(q.value(3).value<Decimal>(), Decimal(7));     // a REAL column keeps amounts
        QCOMPARE(q.value(5).typeId(), QMetaType::LongLong);   // INTEGER stays an integer
        QCOMPARE(q.integer(5), qint64(1));
        QVERIFY(q.isNull(4));
        // text() of a null column gives an empty QString.
        QCOMPARE(q.text(4), QString());
        QVERIFY(q.next());
        QCOMPARE(q.text(0), u"b"_s);
        QCOMPARE(q.text(1), u"纯棉四件套"_s);
        QCOMPARE(q.dec(2), Decimal(-2));
        QVERIFY(q.isNull(3));
        // dec() of a null column gives a default-constructed Decimal.
        QCOMPARE(q.dec(3), Decimal());
        QVERIFY(!q.next());
        // Done, it runs again from the start with other values.
        q.bind(1, Decimal(0));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), u"a'; drop table sp; --"_s);
        QVERIFY(!q.next());
    }

    // Each Statement keeps its own cursor even when the SQL text is identical. The inner one runs
    // fully for each outer row, so 2 × 2 = 4 pairs come out in order.
    void sameTextTwiceAtOnce()
    {
        TestDb db;
        Connection &c = db.dm()->connection;
        db.exec(u"INSERT INTO lb (lb) VALUES ('甲'), ('乙')"_s);
        const QString sql = u"SELECT lb FROM lb WHERE id >= ? ORDER BY id"_s;
        QStringList pairs;
        Statement outer(c, sql);
        outer.bind(1, 1);
        while (outer.next()) {
            Statement inner(c, sql);
            inner.bind(1, 1);
            while (inner.next())
                pairs << outer.text(0) + inner.text(0);
        }
        QCOMPARE(pairs, (QStringList{u"甲甲"_s, u"甲乙"_s, u"乙甲"_s, u"乙乙"_s}));
    }

    void errorsCarryTheEnginesMessage()
    {
        TestDb db;
        Connection &c = db.dm()->connection;
        // Returns the DbError message thrown by f, or the marker text when nothing was thrown.
        auto message = [](auto f) {
            try {
                f();
            } catch (const DbError &e) {
                return e.message();
            }
            return u"no error"_s;
        };
        QVERIFY(message([&] { Statement s(c, u"SELEC 1"_s); }).contains(u"syntax error"_s));
        QVERIFY(message([&] { Statement s(c, u"SELECT nope FROM sp"_s); }).contains(u"no such column: nope"_s));
        // Text with two statements is refused with the wrapper's own message rather than the
        // engine's.
        QCOMPARE(message([&] { Statement s(c, u"SELECT 1; SELECT 2"_s); }), u"只能是一条语句"_s);
        // Position 2 against a single placeholder fails with a range error, through both the
        // QString bind and the QVariant bind.
        QVERIFY(message([&] { Statement s(c, u"SELECT ?"_s); s.bind(2, u"x"_s); }).contains(u"range"_s));
        QVERIFY(message([&] { Statement s(c, u"SELECT ?"_s); s.bind(2, QVariant(3)); }).contains(u"range"_s));
        QCOMPARE(message([&] { Statement s(c, u"SELECT :a"_s); s.bind(u":b"_s, 1); }), u"没有参数 :b"_s);

        // The RAISE(ABORT) text is expected to arrive as the whole DbError message.
        db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON lb WHEN new.lb='坏' BEGIN SELECT RAISE(ABORT, '类别不可用'); END"_s);
        Statement in(c, u"INSERT INTO lb (lb) VALUES (?)"_s);
        in.bind(1, u"坏"_s);
        QCOMPARE(message([&] { in.run(); }), u"类别不可用"_s);
        // The failure leaves the statement ready for the next values.
        in.bind(1, u"好"_s);
        // After the failed run, the same statement inserts the next value. group_concat then shows
        // that only this row exists.
        QCOMPARE(in.run(), 1);
        QCOMPARE(db.scalar(u"SELECT group_concat(lb) FROM lb"_s).toString(), u"好"_s);
    }

    // 600 rows are more than one fetch batch, so the dataset below cannot read them all at once.
    void aWriteLetsHalfReadResultsFinish()
    {
        TestDb db;
        {
            Transaction t(db.dm()->connection);
            for (int i = 1; i <= 600; ++i)
                db.exec(u"INSERT INTO lb (lb) VALUES ('c%1')"_s.arg(i));
            t.commit();
        }
        Dataset *q = db.dm()->categories;
        q->follow(true);   // shown out of sight: it keeps its result until seen
        q->reopen(u"SELECT * FROM lb ORDER BY id"_s);
        QVERIFY(q->canFetchMore());
        // The UPDATE runs while the dataset has fetched only its first batch. The checks after it
        // expect the later rows to keep their earlier values ('c600', not 'x').
        Statement(db.dm()->connection, u"UPDATE lb SET lb='x'"_s).run();
        QCOMPARE(q->fetchedCount(), Dataset::FetchBatch);   // the write read nothing of it
        QCOMPARE(q->recordCount(), 600);
        QCOMPARE(Dataset::toText(q->valueAt(599, q->fieldIndex(u"lb"_s))), u"c600"_s);
    }

    // Both statements, one of them with a stepped result, are destroyed only when the test
    // returns, after closeAll has closed their connection.
    void outlivesAClosedConnection()
    {
        TestDb db;
        Connection &c = db.dm()->connection;
        Statement cached(c, u"SELECT 1"_s);
        Statement own(c, u"SELECT 1"_s);
        QVERIFY(own.next());
        db.dm()->closeAll();
        QVERIFY(!c.isOpen());
    }
};
ODV_TEST(StatementTest)

#include "tst_statement.moc"
