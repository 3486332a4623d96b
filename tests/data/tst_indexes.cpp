#include "Fixture.h"
#include "TestMain.h"
#include "data/TDM1.h"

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
        TDM1 again(db.path());
        QCOMPARE(has(), 1);
        QCOMPARE(again.ADOC1.scalar(u"SELECT dh||txm||je FROM xsfx"_s).toString(), u"XS1690112.5"_s);
    }
};

ODV_TEST(IndexesTest)
#include "tst_indexes.moc"
