#include "Fixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "admin/logic/MoveToServer.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "util/Decimal.h"
#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

// A shop's file moved into an empty database on the server: every row with its id, the
// id counters past the highest, the comparison of counts and sums; a database holding a
// shop is refused; the file stays as it was.
class MoveToServerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    void everyRowMovesAndAddsUp()
    {
        TestDb db;
        // Rows with gaps in their ids (deleted ones), amounts of four places, a text with
        // a quote, and a null.
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,kcsl,kcjg,kcje,xj,ms) VALUES "
                u"('6901','纯棉''枕套','个',10,8.1234,81.23,12.3,NULL),('6902','蚕丝被','床',-5,30,-150,50,'x'),"
                u"('6903','毛巾','条',3,7,21,10,'')"_s);
        db.exec(u"DELETE FROM sp WHERE txm='6902'"_s);
        db.exec(u"INSERT INTO xsglz (dh,kdrq,rq,hjje,hjsl,shbj) VALUES ('XS202401010001','2024-01-01','2024-01-01',99999999.99,3,'已审核')"_s);
        db.exec(u"INSERT INTO ysfx (dh,kdrq,rq,hybm,qk) VALUES ('XS202401010001','2024-01-01','2024-01-01','8001',-0.01)"_s);
        db.dm()->connection.checkpoint();
        const QByteArray before = fileHash(db.path());

        PgServer::TempDb server;
        const MoveToServer::Result r = MoveToServer::run(db.path(), server.conninfo());
        QVERIFY2(r.ok, qPrintable(r.report()));
        QCOMPARE(fileHash(db.path()), before);
        QCOMPARE(r.tables.size(), Schema::tableNames().size());
        for (const auto &t : r.tables)
            QVERIFY2(t.matches(), qPrintable(t.table));
        const QString report = r.report();
        QVERIFY2(report.contains(u"一致 sp：行数 2/2 jj=0 xj=22.3 kcsl=13 kcjg=15.1234 kcje=102.23"_s), qPrintable(report));
        QVERIFY2(report.contains(u"hjje=99999999.99"_s), qPrintable(report));

        Connection c;
        c.open(server.location(), {});
        QCOMPARE(c.scalar(u"SELECT ppgg FROM sp WHERE id=1"_s).toString(), u"纯棉'枕套"_s);
        QVERIFY(c.scalar(u"SELECT ms FROM sp WHERE id=1"_s).isNull());
        QCOMPARE(c.scalar(u"SELECT id FROM sp WHERE txm='6903'"_s).toLongLong(), 3);   // ids kept
        QCOMPARE(c.scalar(u"SELECT kcjg FROM sp WHERE id=1"_s).value<Decimal>().toString(), u"8.1234"_s);
        c.exec(u"INSERT INTO sp (txm,ppgg,dw) VALUES ('6904','新','个')"_s);
        QCOMPARE(c.lastInsertRowid(), 4);   // the counter past the highest
        QCOMPARE(c.scalar(u"SELECT count(*) FROM yhsz"_s).toLongLong(), 1);
        QCOMPARE(c.scalar(u"SELECT count(*) FROM quanxian"_s).toLongLong(), 9);

        // Once more into the same database: refused, nothing changed.
        const MoveToServer::Result again = MoveToServer::run(db.path(), server.conninfo());
        QVERIFY(!again.ok);
        QVERIFY2(again.message.contains(u"已经有店铺的数据"_s), qPrintable(again.message));
        QCOMPARE(c.scalar(u"SELECT count(*) FROM sp"_s).toLongLong(), 3);

        // The program opens the moved shop.
        DataModule dm(server.location());
        QCOMPARE(dm.shopInfo->text(u"mczc"_s), u"示例家纺店"_s);
    }

    void aServerThatIsNotThere()
    {
        TestDb db;
        const MoveToServer::Result r = MoveToServer::run(db.path(), u"host=/nonexistent/odv dbname=shop"_s);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(u"/nonexistent/odv"_s), qPrintable(r.message));
    }
};

ODV_TEST(MoveToServerTest)
#include "tst_movetoserver.moc"
