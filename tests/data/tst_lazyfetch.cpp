#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/TDM1.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

// Large results are read on demand; whatever needs the whole result reads the rest, and
// writes never see a half-read result.
class LazyFetchTest : public QObject {
    Q_OBJECT

    static constexpr int Rows = 1000;
    static void fill(TestDb &db)
    {
        Transaction t(db.dm()->ADOC1);
        for (int i = 1; i <= Rows; ++i)
            db.exec(u"INSERT INTO lb (lb) VALUES ('c%1')"_s.arg(i));
        t.commit();
    }

private slots:
    void readsOnlyWhatIsNeeded()
    {
        TestDb db;
        fill(db);
        Dataset *q = db.dm()->AQlb1;
        DbGrid grid;
        grid.setDataSource(db.dm()->DSlb1);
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
        QCOMPARE(db.dm()->DSlb1->rowCount(), q->fetchedCount());

        // The count reads everything; the grid shows it all.
        QCOMPARE(q->recordCount(), Rows);
        QVERIFY(!q->canFetchMore());
        QCOMPARE(grid.model()->rowCount(), Rows);
        QCOMPARE(db.dm()->DSlb1->rowCount(), Rows);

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
        Dataset *q = db.dm()->AQlb1;
        Dataset *other = db.dm()->AQdw1;
        q->reopen(u"SELECT * FROM lb order by id"_s);
        other->reopen(u"SELECT * FROM lb order by id"_s);
        QVERIFY(q->canFetchMore() && other->canFetchMore());

        // A write through the connection lets every half-read result finish first.
        db.exec(u"INSERT INTO lb (lb) VALUES ('late')"_s);
        QVERIFY(!q->canFetchMore() && !other->canFetchMore());
        QCOMPARE(q->recordCount(), Rows);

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
            Transaction t(db.dm()->ADOC1);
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
};

ODV_TEST(LazyFetchTest)
#include "tst_lazyfetch.moc"
