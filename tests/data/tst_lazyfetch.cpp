#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Statement.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

// Large results are read on demand; whatever needs the whole result reads the rest, and
// writes never see a half-read result.
class LazyFetchTest : public QObject {
    Q_OBJECT

    static constexpr int Rows = 1000;
    static void fill(TestDb &db)
    {
        Transaction t(db.dm()->connection);
        for (int i = 1; i <= Rows; ++i)
            db.exec(u"INSERT INTO lb (lb) VALUES ('c%1')"_s.arg(i));
        t.commit();
    }

private slots:
    void readsOnlyWhatIsNeeded()
    {
        TestDb db;
        fill(db);
        Dataset *q = db.dm()->categories;
        DbGrid grid;
        grid.setDataSource(db.dm()->categoriesModel);
        grid.addColumn(u"lb"_s, u"类别"_s);
        q->reopen({u"SELECT * FROM lb"_s, u"order by id"_s});
        QCOMPARE(q->fetchedCount(), Dataset::FetchBatch);
        QVERIFY(q->canFetchMore());
        QCOMPARE(grid.model()->rowCount(), Dataset::FetchBatch);
        QVERIFY(!q->isEmpty());

        // Walking on reads on, in step with the views.
        q->setCurrentIndex(Dataset::FetchBatch + 10);
        QCOMPARE(q->text(u"lb"_s), u"c%1"_s.arg(Dataset::FetchBatch + 11));
        QVERIFY(grid.model()->rowCount() > Dataset::FetchBatch + 10);
        QCOMPARE(grid.currentIndex().row(), Dataset::FetchBatch + 10);
        QCOMPARE(db.dm()->categoriesModel->rowCount(), q->fetchedCount());

        // The count reads everything; the grid shows it all.
        QCOMPARE(q->recordCount(), Rows);
        QVERIFY(!q->canFetchMore());
        QCOMPARE(grid.model()->rowCount(), Rows);
        QCOMPARE(db.dm()->categoriesModel->rowCount(), Rows);

        int n = 0;
        q->reopen(u"SELECT * FROM lb"_s);
        for (q->first(); !q->eof(); q->next())
            ++n;
        QCOMPARE(n, Rows);
        q->reopen(u"SELECT * FROM lb"_s);
        QVERIFY(q->locate(u"lb"_s, u"c900"_s));
        QCOMPARE(q->currentIndex(), 899);
        q->reopen(u"SELECT * FROM lb"_s);
        q->last();
        QCOMPARE(q->text(u"lb"_s), u"c1000"_s);
        q->reopen(u"SELECT * FROM lb"_s);
        q->sortBy(u"id DESC"_s);
        QCOMPARE(q->recordCount(), Rows);
        QCOMPARE(Dataset::toText(q->valueAt(0, q->fieldIndex(u"lb"_s))), u"c1000"_s);
    }

    void writesSeeTheResultAsOpened()
    {
        TestDb db;
        fill(db);
        Dataset *q = db.dm()->categories;
        Dataset *other = db.dm()->units;
        // Both shown in windows out of sight: they keep their results until seen.
        q->follow(true);
        other->follow(true);
        q->reopen(u"SELECT * FROM lb order by id"_s);
        other->reopen(u"SELECT * FROM lb order by id"_s);
        QVERIFY(q->canFetchMore() && other->canFetchMore());

        // A write through the connection reads nothing of the half-read results, and they
        // still read on to the result as opened.
        db.exec(u"INSERT INTO lb (lb) VALUES ('late')"_s);
        QCOMPARE(q->fetchedCount(), Dataset::FetchBatch);
        QCOMPARE(other->fetchedCount(), Dataset::FetchBatch);
        QCOMPARE(q->recordCount(), Rows);
        QCOMPARE(other->recordCount(), Rows);

        // An append reads the rest first and lands at the end.
        q->reopen(u"SELECT * FROM lb order by id"_s);
        q->append();
        q->setField(u"lb"_s, u"new"_s);
        q->post();
        QCOMPARE(q->recordCount(), Rows + 2);
        QCOMPARE(q->currentIndex(), Rows + 1);

        // A rollback never cuts a result short.
        q->reopen(u"SELECT * FROM lb order by id"_s);
        {
            Transaction t(db.dm()->connection);
            db.exec(u"DELETE FROM lb"_s);
        }
        QCOMPARE(q->recordCount(), Rows + 2);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb"_s).toInt(), Rows + 2);

        // Closing the connection with a result half read is clean.
        q->reopen(u"SELECT * FROM lb order by id"_s);
        QVERIFY(q->canFetchMore());
        db.dm()->closeAll();
        QVERIFY(!q->isOpen());
    }

    // Writes by others while a result is half read: updates, deletes and inserts of rows
    // not read yet stay out of it, also in its count.
    void othersWritesStayOutOfAHalfReadResult()
    {
        TestDb db;
        fill(db);
        Dataset *q = db.dm()->categories;
        q->follow(true);   // shown out of sight: it keeps its result until seen
        q->reopen(u"SELECT * FROM lb order by id"_s);
        const int lb = q->fieldIndex(u"lb"_s);
        db.exec(u"UPDATE lb SET lb='changed' WHERE id=900"_s);
        db.exec(u"DELETE FROM lb WHERE id=901"_s);
        db.exec(u"INSERT INTO lb (lb) VALUES ('late')"_s);
        {
            Transaction t(db.dm()->connection);
            db.exec(u"DELETE FROM lb WHERE id>500"_s);
            t.commit();
        }
        QCOMPARE(q->fetchedCount(), Dataset::FetchBatch);
        QCOMPARE(q->resultCount(), Rows);
        QCOMPARE(Dataset::toText(q->valueAt(899, lb)), u"c900"_s);
        QCOMPARE(Dataset::toText(q->valueAt(900, lb)), u"c901"_s);
        QCOMPARE(q->recordCount(), Rows);
        // A new result sees the writes.
        q->reopen(u"SELECT * FROM lb order by id"_s);
        QCOMPARE(q->recordCount(), 500);

        // Many results opened between writes, more than are read apart: all still read
        // what they were opened on.
        std::vector<Dataset *> sets{db.dm()->categories, db.dm()->units, db.dm()->stockInKinds, db.dm()->stockOutKinds,
                                    db.dm()->incomeExpenseItems, db.dm()->employees};
        for (size_t i = 0; i < sets.size(); ++i) {
            sets[i]->follow(true);
            sets[i]->reopen(u"SELECT * FROM lb order by id"_s);
            db.exec(u"DELETE FROM lb WHERE id=(SELECT max(id) FROM lb)"_s);
        }
        for (size_t i = 0; i < sets.size(); ++i)
            QCOMPARE(sets[i]->recordCount(), 500 - int(i));
    }

    // A half-read result's own edit is written and shown, and reading on gives the rest
    // as opened; its own delete reads the rest first.
    void ownEditsThenReadingOn()
    {
        TestDb db;
        fill(db);
        Dataset *q = db.dm()->categories;
        q->follow(true);   // shown out of sight: it keeps its result until seen
        q->reopen(u"SELECT * FROM lb order by id"_s);
        q->edit();
        q->setField(u"lb"_s, u"first"_s);
        q->post();
        db.exec(u"UPDATE lb SET lb='other' WHERE id=1000"_s);
        QCOMPARE(q->fetchedCount(), Dataset::FetchBatch);
        QCOMPARE(q->resultCount(), Rows);
        q->setCurrentIndex(1);
        q->deleteCurrent();
        QVERIFY(!q->canFetchMore());
        QCOMPARE(q->recordCount(), Rows - 1);
        QCOMPARE(Dataset::toText(q->valueAt(0, q->fieldIndex(u"lb"_s))), u"first"_s);
        QCOMPARE(Dataset::toText(q->valueAt(1, q->fieldIndex(u"lb"_s))), u"c3"_s);
        QCOMPARE(Dataset::toText(q->valueAt(Rows - 2, q->fieldIndex(u"lb"_s))), u"c1000"_s);
        QCOMPARE(db.scalar(u"SELECT lb FROM lb WHERE id=1"_s).toString(), u"first"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb"_s).toInt(), Rows - 1);

        // Rolled back: the dataset that wrote shows what is stored; another half-read one
        // keeps its result.
        Dataset *other = db.dm()->units;
        q->reopen(u"SELECT * FROM lb order by id"_s);
        other->reopen(u"SELECT * FROM lb order by id"_s);
        {
            Transaction t(db.dm()->connection);
            q->edit();
            q->setField(u"lb"_s, u"undone"_s);
            q->post();
            db.exec(u"DELETE FROM lb"_s);
        }
        QCOMPARE(q->text(u"lb"_s), u"first"_s);
        QCOMPARE(q->recordCount(), Rows - 1);
        QCOMPARE(other->recordCount(), Rows - 1);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb"_s).toInt(), Rows - 1);
    }

    // Inside a transaction a result sees the work not yet committed, and a later write
    // there still finds it complete.
    void resultsInsideATransaction()
    {
        TestDb db;
        fill(db);
        Dataset *q = db.dm()->categories;
        Transaction t(db.dm()->connection);
        db.exec(u"INSERT INTO lb (lb) VALUES ('pending')"_s);
        q->reopen(u"SELECT * FROM lb order by id"_s);
        QVERIFY(q->canFetchMore());
        QCOMPARE(q->resultCount(), Rows + 1);
        db.exec(u"DELETE FROM lb WHERE id>10"_s);
        QCOMPARE(q->recordCount(), Rows + 1);
        t.commit();
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb"_s).toInt(), 10);
    }

    // The title sort of a one-table result runs in the engine and reads on demand; other
    // results sort in memory. Both order alike, ties in the statement's own order.
    void sortsLargeResultsInTheEngine()
    {
        TestDb db;
        fill(db);
        db.exec(u"UPDATE lb SET lb='same' WHERE id % 2 = 0"_s);
        Dataset *q = db.dm()->categories;
        q->reopen(u"SELECT * FROM lb order by id desc"_s);
        q->setCurrentIndex(4);   // id 996
        const qint64 current = q->currentRowid();
        q->sortBy(u"lb DESC"_s);
        QCOMPARE(q->fetchedCount(), Dataset::FetchBatch);
        const int id = q->fieldIndex(u"id"_s), lb = q->fieldIndex(u"lb"_s);
        QCOMPARE(Dataset::toText(q->valueAt(0, lb)), u"same"_s);
        QCOMPARE(q->currentRowid(), current);   // among the rows read: it stays current
        QCOMPARE(q->valueAt(0, id).toLongLong(), 1000);   // ties keep "order by id desc"
        QCOMPARE(q->valueAt(1, id).toLongLong(), 998);
        QCOMPARE(q->resultCount(), Rows);
        QCOMPARE(q->recordCount(), Rows);
        QCOMPARE(Dataset::toText(q->valueAt(Rows / 2, lb)), u"c999"_s);
        QCOMPARE(Dataset::toText(q->valueAt(Rows - 1, lb)), u"c1"_s);
        q->refresh();
        QCOMPARE(q->sortText(), u"lb DESC"_s);
        QCOMPARE(q->valueAt(0, id).toLongLong(), 1000);

        // Sorted rows past the first batch are the stored rows: an edit writes that row.
        q->setCurrentIndex(Rows - 3);
        const qint64 far = q->currentRowid();
        const int before = db.scalar(u"SELECT count(*) FROM lb WHERE lb='zz'"_s).toInt();
        q->edit();
        q->setField(u"lb"_s, u"zz"_s);
        q->post();
        QCOMPARE(db.scalar(u"SELECT lb FROM lb WHERE rowid=%1"_s.arg(far)).toString(), u"zz"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb WHERE lb='zz'"_s).toInt(), before + 1);

        // A statement that does not select its own ordering column sorts too.
        q->reopen(u"SELECT lb FROM lb order by id"_s);
        q->sortBy(u"lb ASC"_s);
        QCOMPARE(Dataset::toText(q->valueAt(0, 0)), u"c1"_s);
        QCOMPARE(q->recordCount(), Rows);

        // A grouped result sorts in memory, the same way.
        q->reopen(u"SELECT lb, count(*) AS n FROM lb group by lb"_s);
        q->sortBy(u"n DESC"_s);
        QCOMPARE(q->text(u"lb"_s), u"same"_s);
        QCOMPARE(q->recordCount(), Rows / 2 + 1);
    }

    // A sort no index serves reads the keys and sorts them here: the order must be the
    // engine's own for every kind of value (nulls, whole and fractional numbers, -0,
    // texts in a number column, equal keys falling to the statement's order).
    void sortsLikeTheEngine_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("ownOrder");
        QTest::addColumn<QString>("sort");
        const QString some = u"id, jj, xj, dw, bz"_s;
        const QString above3 = u" where id > 3"_s;
        QTest::newRow("numbers") << u"*"_s << QString() << u"id"_s << u"xj ASC"_s;
        QTest::newRow("numbers, descending") << u"*"_s << QString() << u"id"_s << u"xj DESC"_s;
        QTest::newRow("numbers and texts") << u"*"_s << QString() << u"id"_s << u"jj ASC"_s;
        QTest::newRow("numbers and texts, descending") << some << above3 << u"id desc"_s << u"jj DESC"_s;
        QTest::newRow("texts") << u"*"_s << QString() << u"id"_s << u"bz ASC"_s;
        QTest::newRow("texts, descending, own order") << some << above3 << u"id desc"_s << u"bz DESC"_s;
        QTest::newRow("few texts") << u"*"_s << QString() << QString() << u"dw DESC"_s;
        QTest::newRow("two keys") << some << above3 << u"id"_s << u"dw ASC, xj DESC"_s;
        QTest::newRow("three keys") << u"*"_s << QString() << u"id desc"_s << u"dw ASC, bz DESC, xj ASC"_s;
        // Ties fall to a column of the table the statement does not select.
        QTest::newRow("own order not selected") << u"id, jj, bz"_s << QString() << u"xj desc"_s << u"bz ASC"_s;
    }
    void sortsLikeTheEngine()
    {
        QFETCH(QString, columns);
        QFETCH(QString, where);
        QFETCH(QString, ownOrder);
        QFETCH(QString, sort);
        TestDb db;
        {
            Transaction t(db.dm()->connection);
            const QStringList numbers{u"NULL"_s, u"0"_s, u"-0.0"_s, u"2"_s, u"1.5"_s, u"-3.25"_s, u"2.0"_s, u"100"_s};
            const QStringList texts{u"NULL"_s, u"'b'"_s, u"''"_s, u"'B'"_s, u"'棉'"_s, u"'ab'"_s, u"'a'"_s};
            for (int i = 0; i < 300; ++i) {
                const QString jj = i % 11 == 0 ? u"'x%1'"_s.arg(i % 3) : numbers[(i * 7) % numbers.size()];
                db.exec(u"INSERT INTO sp (txm, ppgg, jj, xj, dw, bz) VALUES ('%1', 'n%1', %2, %3, %4, %5)"_s.arg(i)
                            .arg(jj, numbers[i % numbers.size()], texts[(i / 3) % texts.size()],
                                 i % 5 == 0 ? texts[i % texts.size()] : u"'r%1'"_s.arg((i * 37) % 101)));
            }
            t.commit();
        }
        Dataset *q = db.dm()->goods;
        const QString statement = u"SELECT "_s + columns + u" FROM sp"_s + where;
        q->reopen(ownOrder.isEmpty() ? statement : statement + u" order by "_s + ownOrder);
        q->sortBy(sort);
        QStringList got;
        for (q->first(); !q->eof(); q->next())
            got << q->text(u"id"_s);
        QStringList want;
        Statement st(db.dm()->connection, u"SELECT id FROM sp"_s + where + u" ORDER BY "_s + sort + u", "_s
                                         + (ownOrder.isEmpty() ? u"id"_s : ownOrder + u", id"_s));
        while (st.next())
            want << st.text(0);
        QCOMPARE(got.size(), want.size());
        QCOMPARE(got, want);
    }
};

ODV_TEST(LazyFetchTest)
#include "tst_lazyfetch.moc"
