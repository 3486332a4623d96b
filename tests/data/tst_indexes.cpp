#include "Fixture.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

// A file made before an index existed gets it at the next start; its rows stay as they were.
class IndexesTest : public QObject {
    Q_OBJECT
private slots:
    void missingIndexesAreMadeAtStart()
    {
        TestDb db;
        auto has = [&] {
            return db.scalar(u"SELECT count(*) FROM sqlite_master WHERE type='index' AND name='ix_xsfx_txm_ppgg_dw_'"_s).toInt();
        };
        QCOMPARE(has(), 1);
        db.exec(u"DROP INDEX ix_xsfx_txm_ppgg_dw_"_s);
        db.exec(u"INSERT INTO xsfx (dh,txm,ppgg,dw,sl,je) VALUES ('XS1','6901','枕套','个',1,12.5)"_s);
        QCOMPARE(has(), 0);
        DataModule again(db.path());
        QCOMPARE(has(), 1);
        QCOMPARE(again.connection.scalar(u"SELECT dh||txm||je FROM xsfx"_s).toString(), u"XS1690112.5"_s);
    }

    // The shop's later settings: a file without their columns gets them at start, its row
    // keeping what it held and the new settings their defaults.
    void missingColumnsAreAddedAtStart()
    {
        TestDb db;
        db.exec(u"UPDATE danwei SET mczc='老店', qiezhi=1, bqkd=50"_s);
        // The table as an earlier version made it.
        db.dm()->shopInfo->close();
        db.exec(u"CREATE TABLE old AS SELECT mczc,mcdy,lxr,dh,cz,dz,bz1,bz2,dybz1,dybz2,dybz3,dybz4,dy FROM danwei"_s);
        db.exec(u"DROP TABLE danwei"_s);
        db.exec(u"ALTER TABLE old RENAME TO danwei"_s);
        QVERIFY(!db.dm()->connection.exists(u"SELECT 1 FROM sqlite_master WHERE name='danwei' AND sql LIKE '%qiezhi%'"_s));
        DataModule again(db.path());
        QCOMPARE(again.connection
                     .scalar(u"SELECT mczc||'|'||qiezhi||'|'||qianxiang||'|'||bqkd||'|'||bqgd||'|'||bqjj||'|'||bqls||'|'||"
                             u"bqhs||'|'||bqzz FROM danwei"_s)
                     .toString(),
                 u"老店|0|0|40.0|30.0|2.0|4|8|0"_s);
        QCOMPARE(again.connection.scalar(u"SELECT count(*) FROM danwei"_s).toInt(), 1);
        QVERIFY(again.shopInfo->hasField(u"qianxiang"_s));
        // Once there, they are left alone.
        again.connection.exec(u"UPDATE danwei SET qianxiang=1"_s);
        DataModule third(db.path());
        QCOMPARE(third.connection.scalar(u"SELECT qianxiang FROM danwei"_s).toInt(), 1);
    }
};

ODV_TEST(IndexesTest)
#include "tst_indexes.moc"
