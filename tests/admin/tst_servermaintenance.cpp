#include "Fixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/ServerRoles.h"
#include "admin/logic/Maintenance.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "util/DatabaseChoice.h"

using namespace Qt::StringLiterals;

// Backup, restore and compaction on a server: pg_dump's file into the backup folder,
// pg_restore back (refused while another counter is connected, naming it), VACUUM.
class ServerMaintenanceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ODV_NEED_SERVER(); }

    void backupRestoreCompact()
    {
        TestDb db(TestDb::Server);
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,kcsl) VALUES ('6901','纯棉枕套','个',10)"_s);
        const QString file = Maintenance::defaultBackupFile();
        QVERIFY2(Maintenance::backup(dm, file), qPrintable(Maintenance::lastServerError()));
        QVERIFY(QFileInfo(file).size() > 0);
        // Members and the audit trail are in it: its owner's alone.
        QCOMPARE(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(5), QByteArray("PGDMP"));   // pg_dump's custom format
        f.close();

        db.exec(u"DELETE FROM sp"_s);
        db.exec(u"INSERT INTO lb (lb) VALUES ('后来的')"_s);
        {
            // Another counter connected: refused, and it is named by its role and address
            // as well as the name it gives itself.
            if (qEnvironmentVariable("ORDAVIN_TEST_PG_TLS").isEmpty())
                QSKIP("the test server has no TLS listener");
            Connection other;
            other.open(u"server:"_s + PgServer::adminConninfo() + u" dbname="_s + ServerRoles::databaseName(dm.connection)
                           + u" application_name="_s + DatabaseChoice::serverName(u"前台2"_s),
                       {});
            QCOMPARE(Maintenance::otherCounters(dm), QStringList{u"前台2（postgres）"_s});
            QVERIFY(!Maintenance::restore(dm, file));
            QVERIFY2(Maintenance::lastServerError().contains(u"（postgres）"_s), qPrintable(Maintenance::lastServerError()));
            QCOMPARE(db.scalar(u"SELECT count(*) FROM lb"_s).toLongLong(), 1);
        }
        // The other counter's session ends on the server a moment after it closed.
        QTRY_VERIFY(Maintenance::otherCounters(dm).isEmpty());
        QVERIFY2(Maintenance::restore(dm, file), qPrintable(Maintenance::lastServerError()));
        QCOMPARE(db.scalar(u"SELECT ppgg FROM sp"_s).toString(), u"纯棉枕套"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb"_s).toLongLong(), 0);
        QCOMPARE(dm.shopInfo->text(u"mczc"_s), u"示例家纺店"_s);
        // The ids go on past the restored ones.
        db.exec(u"INSERT INTO sp (txm,ppgg,dw) VALUES ('6902','蚕丝被','床')"_s);
        QCOMPARE(db.scalar(u"SELECT count(DISTINCT id) FROM sp"_s).toLongLong(), 2);

        // A file that is not such a backup is refused, the database as it was.
        const QString junk = Maintenance::backupFolder() + u"/junk.bak"_s;
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("not a dump");
        j.close();
        QVERIFY(!Maintenance::restore(dm, junk));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toLongLong(), 2);
        // So is an archive whose tables are not the shop's as it stands, before anything
        // is dropped.
        db.exec(u"CREATE TABLE later_one (x int)"_s);
        QVERIFY(!Maintenance::restore(dm, file));
        QVERIFY2(Maintenance::lastServerError().contains(u"表"_s), qPrintable(Maintenance::lastServerError()));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toLongLong(), 2);
        db.exec(u"DROP TABLE later_one"_s);

        QVERIFY(Maintenance::compact(dm));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toLongLong(), 2);
    }
};

ODV_TEST(ServerMaintenanceTest)
#include "tst_servermaintenance.moc"
