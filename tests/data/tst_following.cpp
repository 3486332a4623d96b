#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Statement.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

// Lists follow what a posting commits, by the tables it wrote: nobody reopens them by hand.
class FollowingTest : public QObject {
    Q_OBJECT
    static QString codes(Dataset &d)
    {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.valueAt(r, d.fieldIndex(u"txm"_s)).toString() + u'=' + Dataset::toText(d.valueAt(r, d.fieldIndex(u"kcsl"_s)));
        return out.join(u' ');
    }

private slots:
    void listsFollowACommit_data() { addEngineRows(); }
    void listsFollowACommit()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        Connection &c = db.dm()->connection;
        c.exec(u"INSERT INTO sp (txm, ppgg, kcsl) VALUES ('a','A',1),('b','B',2),('c','C',3)"_s);
        c.exec(u"INSERT INTO lb (lb) VALUES ('x')"_s);
        const QString goods = u"SELECT txm, kcsl FROM sp WHERE txm IN ('a','b','c') ORDER BY txm"_s;
        Dataset alone(&c, u"alone"_s), shown(&c, u"shown"_s), hidden(&c, u"hidden"_s), other(&c, u"other"_s);
        for (Dataset *d : {&alone, &shown, &hidden})
            d->reopen(goods);
        other.reopen(u"SELECT * FROM lb"_s);
        DatasetModel shownModel(&shown), hiddenModel(&hidden);
        DbGrid shownGrid, hiddenGrid;
        shownGrid.setDataSource(&shownModel);
        hiddenGrid.setDataSource(&hiddenModel);
        shownGrid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shownGrid));
        shown.setCurrentIndex(1);

        {
            Transaction t(c);
            Statement up(c, u"UPDATE sp SET kcsl=kcsl-? WHERE txm=?"_s);
            up.bind(1, Decimal(1)).bind(2, u"b"_s).run();
            c.exec(u"DELETE FROM sp WHERE txm='a'"_s);
            // Nothing is told before the commit.
            QVERIFY(!alone.isOutdated() && !shown.isOutdated());
            QCOMPARE(codes(alone), u"a=1 b=2 c=3"_s);
            t.commit();
        }
        QCOMPARE(codes(alone), u"b=1 c=3"_s);           // nobody shows it: at once
        QCOMPARE(codes(shown), u"b=1 c=3"_s);           // shown: at once, on its row
        QCOMPARE(shown.text(u"txm"_s), u"b"_s);
        QVERIFY(hidden.isOutdated());                   // out of sight: not yet
        QCOMPARE(codes(hidden), u"a=1 b=2 c=3"_s);
        QVERIFY(!other.isOutdated());
        hiddenGrid.show();
        QTRY_VERIFY(!hidden.isOutdated());
        QCOMPARE(codes(hidden), u"b=1 c=3"_s);

        // A rollback tells nothing.
        {
            Transaction t(c);
            c.exec(u"UPDATE sp SET kcsl=99 WHERE txm='c'"_s);
        }
        QCOMPARE(codes(alone), u"b=1 c=3"_s);
        QVERIFY(!alone.isOutdated());

        // A list's own edit leaves it as it is and the other lists follow.
        alone.setCurrentIndex(1);
        alone.setField(u"kcsl"_s, QVariant::fromValue(Decimal(7)));
        alone.post();
        QVERIFY(!alone.isOutdated());
        QCOMPARE(codes(shown), u"b=1 c=7"_s);
        QCOMPARE(codes(alone), u"b=1 c=7"_s);

        // A list whose window closed waits for the next window that shows it.
        Dataset closed(&c, u"closed"_s);
        closed.reopen(goods);
        DatasetModel closedModel(&closed);
        {
            DbGrid gone;
            gone.setDataSource(&closedModel);
        }
        c.exec(u"UPDATE sp SET kcsl=5 WHERE txm='b'"_s);
        QVERIFY(closed.isOutdated());
        QCOMPARE(codes(closed), u"b=1 c=7"_s);
        DbGrid next;
        next.setDataSource(&closedModel);
        next.show();
        QTRY_VERIFY(!closed.isOutdated());
        QCOMPARE(codes(closed), u"b=5 c=7"_s);
    }

    // A list emptied until something is chosen has the table's columns and no row.
    void openEmpty()
    {
        TestDb db;
        Dataset d(&db.dm()->connection, u"d"_s);
        d.openEmpty(u"xsglc"_s);
        QVERIFY(d.isOpen());
        QVERIFY(d.isEmpty());
        QVERIFY(d.hasField(u"dh"_s));
        QVERIFY(d.isEditable());
    }
};

ODV_TEST(FollowingTest)

#include "tst_following.moc"
