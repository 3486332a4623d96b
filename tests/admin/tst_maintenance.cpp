/*
 * Tests backup, restore, compaction and group clearing of the shop file, both through their
 * dialogs and through the Maintenance functions called directly. Each slot builds its own TestDb,
 * seeds it with the helpers below, and drives the dialogs with MsgSpy and ModalDriver. MsgSpy's
 * texts() list is compared with the messages expected, and its answers are queued before a
 * question that should be declined. ModalDriver records the object name of each modal dialog
 * opened and runs queued callbacks on it. Results are checked through row counts, sums, file
 * hashes, page sizes and the absence of temporary files.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "admin/BackupDialog.h"
#include "admin/RestoreDialog.h"
#include "admin/ClearDataDialog.h"
#include "admin/CompactionDialog.h"
#include "admin/logic/Maintenance.h"
#include "app/MainWindow.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "masterdata/logic/GoodsNames.h"
#include "util/AppPaths.h"
#include "util/Password.h"
#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Row count of one table. The name is appended to the query unquoted, so it must be a plain table
// name.
int count(TestDb &db, const QString &table) { return db.scalar(u"SELECT count(*) FROM "_s + table).toInt(); }

// Inserts one goods row for each i from `from` up to but not including `to`, all in one
// transaction. txm and kcsl take i and kcje takes i.5. The doubled quote stores ppgg as the
// prefix, a single quote and i, which is the value later compared for txm '1'. ms repeats one
// character 200 times, so mass deletes leave much free space for compaction to reclaim.
void addGoods(TestDb &db, int from, int to)
{
    // A single transaction for the whole range keeps a 2000-row seed to one commit.
    Transaction tx(db.dm()->connection);
    for (int i = from; i < to; ++i)
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,kcsl,kcje,ms) VALUES ('%1','规格''%1','件',%1,%1.5,'%2')"_s
                    .arg(i).arg(QString(200, u'布')));
    tx.commit();
}

// SHA-256 of the file's whole content, used to prove a file's bytes did not change. If the file
// cannot be opened, readAll returns nothing and this is the hash of empty input.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The same rows as the open file, written to a new file the way files were made before the
// larger pages: 1,024 bytes a page.
QString oldPageCopy(TestDb &db, const QString &name)
{
    // The file is created empty first, so the ATTACH below makes a new encrypted database there
    // rather than opening an old one.
    const QString path = db.dir() + u'/' + name;
    QFile empty(path);
    empty.open(QIODevice::WriteOnly);
    empty.close();
    Connection &c = db.dm()->connection;
    // Attached under the alias o with the program's own key, so the copy later opens the same way
    // as the live file.
    c.exec(u"ATTACH DATABASE "_s + Sql::q(path) + u" AS o KEY "_s + Sql::q(QString::fromLatin1(Schema::databaseKey())));
    // The page size must be set on the attached database before any page of it is written, that is
    // before the export.
    c.exec(u"PRAGMA o.cipher_page_size=1024"_s);
    // Copies the schema and every row from the open database into o at the 1024-byte page size.
    c.exec(u"SELECT sqlcipher_export('o')"_s);
    // Detached so the file is no longer held and can be copied or renamed over the live file.
    c.exec(u"DETACH DATABASE o"_s);
    return path;
}

// What the goods hold, to compare before and after a file is moved or converted.
QString goodsSummary(TestDb &db)
{
    // Four values joined by '|': row count, sum of kcsl, sum of kcje and every ppgg in id order.
    // Any lost, changed or reordered row changes the string.
    QStringList parts;
    for (const QString &sql : {u"SELECT count(*) FROM sp"_s, u"SELECT sum(kcsl) FROM sp"_s, u"SELECT sum(kcje) FROM sp"_s,
                               u"SELECT group_concat(ppgg) FROM (SELECT ppgg FROM sp ORDER BY id)"_s})
        parts << Dataset::toText(db.scalar(sql));
    return parts.join(u'|');
}

QStringList leftovers(const QString &dir)
{
    // Lists names left by an interrupted move or rewrite, folders included. Each test expects an
    // empty list after its operations.
    return QDir(dir).entryList({u"*.restore*"_s, u"*.old"_s, u"*.tmp*"_s}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Each slot runs on its own temporary database, so no state passes from one slot to the next.
class MaintenanceTest : public QObject {
    Q_OBJECT
private slots:
    void backupThenRestore()
    {
        TestDb db;
        MsgSpy msgs;
        const QString folder = AppPaths::file(u"数据备份库"_s);
        QVERIFY(!QFileInfo::exists(folder));
        addGoods(db, 0, 3);   // still in the write-ahead journal when the copy is taken
        {
            BackupDialog w;
            QVERIFY(QFileInfo(folder).isDir());   // made when missing
            QCOMPARE(w.windowTitle(), u"数据备份（请先关闭其他窗口）"_s);
            // The default file is in the backup folder and carries the current date. A second
            // backup on the same day therefore reuses the same name.
            QCOMPARE(w.fileEdit->text(), Maintenance::defaultBackupFile());
            QCOMPARE(QFileInfo(w.fileEdit->text()).fileName(), u"ODV"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".bak"_s);
            w.show();
            // The click makes the copy and accepts the dialog, so result() is Accepted.
            w.actionButton->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        addGoods(db, 3, 5);
        {
            BackupDialog w;   // the same name again the same day: replaced by the later copy
            w.show();
            w.fileEdit->setFocus();
            // Enter in the path field does the same as the button, which is why the success
            // message appears a second time.
            QTest::keyClick(&w, Qt::Key_Return);
        }
        QCOMPARE(msgs.texts(), (QStringList{u"数据库备份成功！"_s, u"数据库备份成功！"_s}));
        // One file only: the second same-day backup replaced the first.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        // Taking a backup closes neither the connection nor the shop info dataset.
        QVERIFY(db.dm()->connection.isOpen() && db.dm()->shopInfo->isOpen());

        // All rows but txm '4' are deleted and rows 10 and 11 are added, so the restored contents
        // are easy to tell apart from the current ones.
        db.exec(u"DELETE FROM sp WHERE txm<>'4'"_s);
        addGoods(db, 10, 12);
        msgs.clear();
        RestoreDialog w;
        w.fileEdit->setText(u"残留"_s);
        w.show();
        QCOMPARE(w.fileEdit->text(), QString());   // emptied on show
        w.fileEdit->setText(Maintenance::defaultBackupFile());
        w.actionButton->click();
        // No answer is queued, and the restore goes ahead after the question.
        QCOMPARE(msgs.texts(), (QStringList{u"真的要恢复数据库吗？"_s, u"数据库恢复成功！"_s}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The second backup was taken after rows 3 and 4 were added, so exactly 0 to 4 come back
        // and rows 10 and 11 are gone.
        QCOMPARE(db.scalar(u"SELECT group_concat(txm) FROM (SELECT txm FROM sp ORDER BY id)"_s).toString(), u"0,1,2,3,4"_s);
        QCOMPARE(db.scalar(u"SELECT ppgg FROM sp WHERE txm='1'"_s).toString(), u"规格'1"_s);
        QVERIFY(db.dm()->shopInfo->isOpen());
        QCOMPARE(db.dm()->shopInfo->text(u"mczc"_s), u"示例家纺店"_s);
        // The restored file is open for writing, not just for reading.
        db.exec(u"INSERT INTO lb (lb) VALUES ('恢复后可写')"_s);
        QVERIFY(leftovers(db.dir()).isEmpty());
    }

    void backupPathRules()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver driver;
        const QString folder = Maintenance::backupFolder();
        BackupDialog w;
        w.show();
        // A path made only of spaces counts as empty.
        w.fileEdit->setText(u"  "_s);
        // Runs when the save dialog opens. It checks that the dialog starts in the backup folder,
        // types a bare name and accepts.
        driver.drivers.push_back([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QCOMPARE(QDir(fd->directory()).absolutePath(), QDir(folder).absolutePath());
            fd->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"shop"_s);   // typed by the operator
            static_cast<QDialog *>(fd)->accept();
        });
        w.actionButton->click();   // an empty path is refused and browsed for
        QCOMPARE(msgs.texts(), QStringList{u"数据库备份文件不可为空！"_s});
        QCOMPARE(driver.opened, QStringList{u"SaveDialog1"_s});
        // The typed name gains the folder and the .bak suffix.
        QCOMPARE(w.fileEdit->text(), folder + u"/shop.bak"_s);
        QVERIFY(w.isVisible());

        // The comparison is case-sensitive. The first name is kept as it is, while "shop.BAK"
        // still gains ".bak".
        QCOMPARE(Maintenance::withBakSuffix(u"shop.bak.old"_s), u"shop.bak.old"_s);
        QCOMPARE(Maintenance::withBakSuffix(u"shop.BAK"_s), u"shop.BAK.bak"_s);

        // A folder that does not exist: reported, and work goes on.
        msgs.clear();
        // A folder that does not exist makes the copy fail. The failure is reported, yet the
        // dialog still accepts and the database is untouched.
        w.fileEdit->setText(db.dir() + u"/没有的目录/x.bak"_s);
        w.actionButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"数据库备份失败！"_s});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(count(db, u"yhsz"_s), 1);
    }

    void restoreRefusesWhatIsNotOurs_data()
    {
        // Each row names one kind of candidate file that the restore must refuse.
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << u"missing"_s;
        QTest::newRow("empty file") << u"empty"_s;
        QTest::newRow("text file") << u"text"_s;
        QTest::newRow("wrong password") << u"wrongkey"_s;
        QTest::newRow("our password, other tables") << u"foreign"_s;
    }
    void restoreRefusesWhatIsNotOurs()
    {
        // For "missing" nothing is written, so the candidate path does not exist.
        QFETCH(QString, kind);
        TestDb db;
        addGoods(db, 0, 2);
        // Truncating the journal puts every row into the main file, so the hash taken below covers
        // the whole state.
        db.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        const QString source = db.dir() + u"/candidate.bak"_s;
        if (kind == u"empty"_s || kind == u"text"_s) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Starts with the text of a database header but is not a database.
            if (kind == u"text"_s)
                f.write("SQLite format 3\nnot really a database\n");
        } else if (kind == u"wrongkey"_s || kind == u"foreign"_s) {
            Connection c;
            // "wrongkey" gets the full schema under a different key. "foreign" gets the program's
            // key but only an unrelated table.
            c.open(source, kind == u"wrongkey"_s ? QByteArrayLiteral("another1") : Schema::databaseKey(), true);
            if (kind == u"wrongkey"_s)
                Schema::createTables(c);
            else
                c.exec(u"CREATE TABLE t (x TEXT)"_s);
            c.close();
        }
        // The hash of the live file, which must be the same after the refused restore.
        const QByteArray before = fileHash(db.path());
        MsgSpy msgs;
        RestoreDialog w;
        w.show();
        w.fileEdit->setText(source);
        w.actionButton->click();
        QCOMPARE(msgs.texts(), (QStringList{u"真的要恢复数据库吗？"_s, u"数据库恢复失败！"_s}));
        QVERIFY(w.isVisible());   // stays for another choice
        // Not one byte of the live file changed.
        QCOMPARE(fileHash(db.path()), before);
        QVERIFY(Maintenance::isOurDatabase(db.path()));
        // isOurDatabase tells the live file apart from every refused candidate.
        QVERIFY(!Maintenance::isOurDatabase(source));
        QCOMPARE(count(db, u"sp"_s), 2);
        db.exec(u"INSERT INTO lb (lb) VALUES ('仍可写')"_s);
        QVERIFY(leftovers(db.dir()).isEmpty());
    }

    void restoreAsksFirst()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver driver;
        RestoreDialog w;
        w.show();
        w.fileEdit->setFocus();
        // With an empty path, Enter opens the file-open dialog instead of trying a restore.
        QTest::keyClick(&w, Qt::Key_Return);   // Enter with no path browses
        QCOMPARE(driver.opened, QStringList{u"OpenDialog1"_s});
        w.actionButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"数据库备份文件不可为空！"_s});
        // The button with an empty path shows the message and then browses again, which opens a
        // second dialog.
        QCOMPARE(driver.opened.size(), 2);

        QVERIFY(Maintenance::backup(*db.dm(), db.dir() + u"/a.bak"_s));
        db.exec(u"INSERT INTO lb (lb) VALUES ('留下')"_s);
        msgs.clear();
        // Declines the restore question.
        msgs.answers.push_back(QMessageBox::Cancel);
        w.fileEdit->setText(db.dir() + u"/a.bak"_s);
        w.actionButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"真的要恢复数据库吗？"_s});
        // The row added after the backup is still there, so declining restored nothing.
        QCOMPARE(count(db, u"lb"_s), 1);
    }

    void compactionKeepsDataAndKey()
    {
        TestDb db;
        // 2000 large rows, then all but ids 1 and 2 deleted, leave the file mostly free pages.
        addGoods(db, 0, 2000);
        db.exec(u"DELETE FROM sp WHERE id>2"_s);
        db.exec(u"DELETE FROM czrz"_s);   // the trail of the set-up is kept by design, and is not the point here
        Maintenance::backup(*db.dm(), db.dir() + u"/checkpoint.bak"_s);   // all in the file
        const qint64 before = QFileInfo(db.path()).size();
        // A stale temporary file must not stop compaction and must not survive it.
        QFile stale(db.path() + u".tmp"_s);   // left by an earlier attempt
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old");
        stale.close();

        MsgSpy msgs;
        CompactionDialog w;
        QCOMPARE(w.windowTitle(), u"压缩数据（请先关闭其他窗口）"_s);
        w.show();
        w.compactButton->click();
        QCOMPARE(msgs.texts(), (QStringList{u"确定要压缩当前数据库吗？"_s, u"数据库压缩成功！"_s}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Compaction must shrink the file to under a quarter of its earlier size.
        QVERIFY(QFileInfo(db.path()).size() < before / 4);
        QVERIFY(!QFileInfo::exists(db.path() + u".tmp"_s));
        QCOMPARE(count(db, u"sp"_s), 2);
        QCOMPARE(db.scalar(u"SELECT ppgg FROM sp WHERE id=2"_s).toString(), u"规格'1"_s);
        // The stored password still verifies against 888 after the rewrite.
        QVERIFY(Password::verify(db.scalar(u"SELECT yhmm FROM yhsz"_s).toString(), u"888"_s));
        db.exec(u"INSERT INTO sp (txm) VALUES ('新')"_s);   // ids are never reused
        // Ids 1 to 2000 were used, so the new row gets 2001 even though only two rows remain:
        // compaction kept the id counter.
        QCOMPARE(db.scalar(u"SELECT max(id) FROM sp"_s).toInt(), 2001);

        // Still encrypted under the same password.
        db.dm()->closeAll();
        // Without a key the file does not read as a database.
        Connection keyless;
        // Opening with an empty key throws, so the compacted file is still encrypted.
        QVERIFY_THROWS_EXCEPTION(DbError, keyless.open(db.path(), QByteArray()));
        Connection wrong;
        QVERIFY_THROWS_EXCEPTION(DbError, wrong.open(db.path(), QByteArrayLiteral("another1")));
        QVERIFY(Maintenance::isOurDatabase(db.path()));
    }

    // Compaction, clearing and a restore of a good backup, over and over, with a list still
    // reading its rows: every restore brings the backup back and leaves nothing behind.
    void restoreAfterCompactionAndClearing()
    {
        TestDb db;
        addGoods(db, 0, 600);
        const QString bak = db.dir() + u"/good.bak"_s;
        QVERIFY(Maintenance::backup(*db.dm(), bak));
        // The goods names are read in the background from the start, and again after each
        // opening of the file: none of it keeps the file from being moved.
        GoodsNames &names = GoodsNames::of(*db.dm());
        // Starts the background read of goods names before any of the file moves.
        names.prepare();
        // Eight rounds, so each operation also runs on a file that was already compacted and
        // restored.
        for (int round = 0; round < 8; ++round) {
            addGoods(db, 1000, 1100);
            names.prepare();
            // Open lists hold reads on the file while compaction and restore run.
            db.dm()->goods->reopen(u"select * from sp"_s);
            QVERIFY(Maintenance::compact(*db.dm(), 0));
            db.dm()->goods->reopen(u"select * from sp"_s);
            // Clears every group from BasicData through Finance. This relies on the Group values
            // between them being consecutive.
            for (int g = Maintenance::BasicData; g <= Maintenance::Finance; ++g)
                Maintenance::clearGroup(*db.dm(), Maintenance::Group(g));
            QCOMPARE(count(db, u"sp"_s), 0);
            db.dm()->members->reopen(u"select * from kh"_s);
            QVERIFY2(Maintenance::restore(*db.dm(), bak), qPrintable(u"round %1"_s.arg(round)));
            QCOMPARE(count(db, u"sp"_s), 600);
            // The name list is rebuilt from the restored file: all 600 backed-up goods match the
            // ppgg prefix.
            QCOMPARE(names.find(u"规格"_s, QString()).value_or(std::vector<qint64>()).size(), size_t(600));
            QVERIFY(db.dm()->shopInfo->isOpen());
            db.exec(u"INSERT INTO lb (lb) VALUES ('恢复后可写')"_s);
            // Nothing is left behind, not even after eight rounds.
            QVERIFY(leftovers(db.dir()).isEmpty());
        }

        // A connection still on the file (it would write on into a file moved away): the
        // restore moves nothing and says so.
        db.exec(u"DELETE FROM sp WHERE id>10"_s);
        Connection other;
        other.open(db.path(), Schema::databaseKey());
        other.exec(u"INSERT INTO lb (lb) VALUES ('另一连接')"_s);
        // A second connection holds the file, so the restore refuses: it returns false and moves
        // nothing.
        QVERIFY(!Maintenance::restore(*db.dm(), bak));
        QCOMPARE(count(db, u"sp"_s), 10);
        // The other connection's write reached the live file, which is still in place.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM lb WHERE lb='另一连接'"_s).toInt(), 1);
        QVERIFY(leftovers(db.dir()).isEmpty());
        other.close();
    }

    // A file from before the larger pages opens as it is, compaction moves it to the new
    // page size (and says so) with every row and sum intact, and its old backup restores,
    // at the new size. A password that does not fit leaves it untouched.
    void oldPageSize()
    {
        TestDb db;
        addGoods(db, 0, 300);
        const QString summary = goodsSummary(db);
        // A newly made file uses 4096-byte pages.
        QCOMPARE(db.dm()->connection.pageSize(), 4096);   // a new file
        const QString old = oldPageCopy(db, u"old.mdb"_s);
        const QString bak = db.dir() + u"/old.bak"_s;
        // The backup is taken from the 1024-byte copy, so restoring it later has to deal with the
        // old size too.
        QVERIFY(QFile::copy(old, bak));
        db.dm()->closeAll();
        QVERIFY(QFile::remove(db.path()));
        QVERIFY(QFile::rename(old, db.path()));

        const QByteArray untouched = fileHash(db.path());
        // Both a wrong key and no key must fail without writing to the old-format file.
        for (const QByteArray &key : {QByteArrayLiteral("another1"), QByteArray()}) {
            Connection wrong;
            QVERIFY_THROWS_EXCEPTION(DbError, wrong.open(db.path(), key));
        }
        QCOMPARE(fileHash(db.path()), untouched);

        db.dm()->connection.open(db.path(), Schema::databaseKey());
        // Opening does not convert the file: it stays at 1024-byte pages.
        QCOMPARE(db.dm()->connection.pageSize(), 1024);
        QCOMPARE(goodsSummary(db), summary);
        // Lists read it through snapshots of their own.
        db.dm()->goods->reopen(u"select * from sp order by id"_s);
        QCOMPARE(db.dm()->goods->resultCount(), 300);
        // The result and record counts agree with the 300 rows inserted.
        QCOMPARE(db.dm()->goods->recordCount(), 300);
        QCOMPARE(db.dm()->goods->text(u"ppgg"_s), u"规格'0"_s);
        // Deleting rows 251 to 300 gives compaction something to reclaim. afterDelete is the state
        // it must keep.
        db.exec(u"DELETE FROM sp WHERE id>250"_s);
        const QString afterDelete = goodsSummary(db);

        MsgSpy msgs;
        CompactionDialog w;
        w.show();
        w.compactButton->click();
        QCOMPARE(msgs.texts(), (QStringList{u"确定要压缩当前数据库吗？"_s,
                                            u"数据库压缩成功！数据文件已转换为新的页面格式（每页4096字节），读取更快。"_s}));
        QCOMPARE(db.dm()->connection.pageSize(), 4096);
        QCOMPARE(goodsSummary(db), afterDelete);
        QVERIFY(leftovers(db.dir()).isEmpty());
        {
            Connection again;   // opens at the new size from the start
            again.open(db.path(), Schema::databaseKey());
            QCOMPARE(again.pageSize(), 4096);
        }
        msgs.clear();
        CompactionDialog second;   // nothing left to convert
        second.show();
        second.compactButton->click();
        QCOMPARE(msgs.texts(), (QStringList{u"确定要压缩当前数据库吗？"_s, u"数据库压缩成功！"_s}));

        QVERIFY(Maintenance::isOurDatabase(bak));
        // The 1024-byte backup restores at 4096 bytes, with all 300 rows of the original summary.
        QVERIFY(Maintenance::restore(*db.dm(), bak));
        QCOMPARE(db.dm()->connection.pageSize(), 4096);
        QCOMPARE(goodsSummary(db), summary);
        QVERIFY(db.dm()->shopInfo->isOpen());
        db.exec(u"INSERT INTO lb (lb) VALUES ('恢复后可写')"_s);
        QVERIFY(leftovers(db.dir()).isEmpty());
    }

    void compactionDeclinedOrFailing()
    {
        TestDb db;
        addGoods(db, 0, 3);
        MsgSpy msgs;
        // Declines the compaction question.
        msgs.answers.push_back(QMessageBox::Cancel);
        CompactionDialog declined;
        declined.show();
        declined.compactButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"确定要压缩当前数据库吗？"_s});
        // The dialog closes even when declined, and the connection stays open.
        QVERIFY(!declined.isVisible());   // closes all the same
        QVERIFY(db.dm()->connection.isOpen());

        // The temporary name is taken by a folder: nothing can be written there.
        QVERIFY(QDir().mkpath(db.path() + u".tmp"_s));
        msgs.clear();
        // Compaction reports failure, and the live file keeps its rows and stays writable.
        QVERIFY(!Maintenance::compact(*db.dm()));
        QCOMPARE(count(db, u"sp"_s), 3);
        db.exec(u"INSERT INTO lb (lb) VALUES ('仍可写')"_s);
        QVERIFY(db.dm()->shopInfo->isOpen());
    }

    void clearGroups_data()
    {
        // Object name of the group's checkbox, the tables that group empties, and a dataset name
        // and its table joined by ':'.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("reopened");   // one of the group's datasets and its table
        QTest::newRow("basic") << u"CB1"_s << QStringList{u"ghs"_s, u"yg"_s, u"sp"_s, u"lb"_s, u"dw"_s}
                               << u"AQyhsz1:yhsz"_s;
        QTest::newRow("members") << u"CB0"_s << QStringList{u"zp"_s, u"duihuan"_s} << u"AQkh1:kh"_s;
        QTest::newRow("purchases") << u"CB2"_s << QStringList{u"cgfx"_s, u"cgtj1"_s} << u"AQcgtj1:cgtj1"_s;
        QTest::newRow("sales") << u"CB3"_s << QStringList{u"xsglz"_s, u"xsglc"_s, u"xsfx"_s, u"xstj1"_s, u"xstj2"_s}
                               << u"AQxsz1:xsglz"_s;
        QTest::newRow("stock") << u"CB4"_s << QStringList{u"rklx"_s, u"cklx"_s, u"rkfx"_s, u"ckfx"_s}
                               << u"AQsp1:sp"_s;
        QTest::newRow("finance") << u"CB5"_s
                                 << QStringList{u"yffx"_s, u"ysfx"_s, u"fkfx"_s, u"skfx"_s, u"szxm"_s, u"szfx"_s}
                                 << u"AQszfx1:szfx"_s;
    }
    void clearGroups()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, emptied);
        QFETCH(QString, reopened);
        TestDb db;
        // Every table that is not named below gets one row of default values, so each starts
        // non-empty.
        const QStringList tables = Schema::tableNames();
        // Named rows where the clearing keeps some: a row without a name would stay too.
        const QStringList named = {u"danwei"_s, u"sp"_s, u"yhsz"_s, u"quanxian"_s, u"kh"_s, u"dj"_s};
        for (const QString &t : tables)
            if (!named.contains(t))
                db.exec(u"INSERT INTO %1 DEFAULT VALUES"_s.arg(t));
        // Named rows sit beside the baseline rows that the clearing keeps. This shows the kept
        // rows are picked by name and not just left behind.
        db.exec(u"INSERT INTO sp (txm,kcsl,kcje) VALUES ('1',5,50)"_s);
        db.exec(u"INSERT INTO yhsz (yhmc,yhmm) VALUES ('店员','1')"_s);
        db.exec(u"INSERT INTO quanxian (yh,qx) VALUES ('店员','系统设置')"_s);
        db.exec(u"INSERT INTO kh (bm,mc) VALUES ('8','会员')"_s);
        db.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9)"_s);
        QHash<QString, int> before;
        for (const QString &t : tables)
            before[t] = count(db, t);

        // A list open on one of the group's tables follows the clearing.
        const QStringList ds = reopened.split(u':');
        // The dataset is looked up by the name before the colon.
        Dataset *d = db.dm()->dataset(ds[0]);
        d->reopen(u"SELECT * FROM "_s + ds[1]);
        MsgSpy msgs;
        ClearDataDialog w;
        QCOMPARE(w.windowTitle(), u"数据清空（请先关闭其他窗口）"_s);
        w.show();
        // All boxes start unticked.
        for (QCheckBox *cb : w.findChildren<QCheckBox *>())
            QVERIFY(!cb->isChecked());
        w.findChild<QCheckBox *>(box)->setChecked(true);
        w.clearButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"数据清除完毕！"_s});
        // After a successful clear the dialog closes.
        QVERIFY(!w.isVisible());

        QHash<QString, int> expected = before;
        for (const QString &t : emptied)
            expected[t] = 0;
        if (box == u"CB1"_s) {   // the administrator and its rights stay
            // Only the administrator is kept in yhsz, and quanxian is left with 9 rows.
            expected[u"yhsz"_s] = 1;
            expected[u"quanxian"_s] = 9;
        } else if (box == u"CB0"_s) {   // the walk-in customer and its level stay
            expected[u"kh"_s] = 1;
            expected[u"dj"_s] = 1;
        }
        for (const QString &t : tables)
            QCOMPARE(count(db, t), expected[t]);
        // The walk-in customer and the administrator survive every group.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM kh WHERE bm='0' AND mc='无卡顾客'"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM yhsz WHERE yhmc='系统管理员'"_s).toInt(), 1);
        // The stock group resets kcsl and kcje of the goods row to zero rather than deleting it,
        // which is why sp is not in its emptied list.
        if (box == u"CB4"_s)
            QCOMPARE(db.scalar(u"SELECT kcsl||'/'||kcje FROM sp"_s).toString(), u"0.0/0.0"_s);
        // The list shows what is stored now, without being reopened by hand.
        d->refreshIfOutdated();
        QVERIFY(d->isOpen());
        // The dataset's row count matches the table's row count after the clear.
        QCOMPARE(d->recordCount(), count(db, ds[1]));
        if (box == u"CB4"_s)
            QCOMPARE(d->text(u"kcsl"_s), u"0"_s);
    }

    void clearingIsAllOrNothingPerGroup()
    {
        TestDb db;
        db.exec(u"INSERT INTO ghs (mc) VALUES ('厂')"_s);
        db.exec(u"INSERT INTO cgfx (txm) VALUES ('1')"_s);
        db.exec(u"INSERT INTO zp (txm) VALUES ('1')"_s);
        db.exec(u"INSERT INTO quanxian (yh,qx) VALUES ('店员','系统设置')"_s);
        // The trigger makes any delete from quanxian fail. quanxian belongs to the basic group,
        // which runs first.
        db.exec(u"CREATE TRIGGER keep BEFORE DELETE ON quanxian BEGIN SELECT RAISE(ABORT, 'blocked'); END"_s);
        MsgSpy msgs;
        ClearDataDialog w;
        w.show();
        // A clear with nothing ticked still reports completion.
        w.clearButton->click();   // nothing ticked: still reported
        QCOMPARE(msgs.texts(), QStringList{u"数据清除完毕！"_s});

        msgs.clear();
        ClearDataDialog w2;
        w2.show();
        w2.basicDataCheck->setChecked(true);
        w2.membersCheck->setChecked(true);
        w2.purchasesCheck->setChecked(true);
        w2.clearButton->click();
        // One message only, an error, and no completion message.
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown[0].kind, Msg::Error);   // the engine's message, no completion
        // ghs is kept even though its delete could have run, so a failing group rolls back as a
        // whole.
        QCOMPARE(count(db, u"ghs"_s), 1);            // the whole group stays
        // The members group and the purchases group come after basic, so they never ran.
        QCOMPARE(count(db, u"zp"_s), 1);             // later groups never ran
        QCOMPARE(count(db, u"cgfx"_s), 1);
        QVERIFY(w2.isVisible());
    }

    void menuAndExit()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver driver;
        MainWindow main;
        // Each menu action opens its own dialog, recorded by object name, with no message shown.
        for (QAction *a : {main.clearDataAction, main.backupAction, main.restoreAction, main.compactAction})
            a->trigger();
        QCOMPARE(driver.opened, (QStringList{u"Fqingkong1"_s, u"Fbeifen1"_s, u"Fhuifu1"_s, u"Fyasuo1"_s}));
        QVERIFY(msgs.shown.empty());

        driver.opened.clear();
        main.show();
        // The first answer confirms the exit, the second asks for a backup.
        msgs.answers = {QMessageBox::Ok, QMessageBox::Yes};
        // Presses the backup button as soon as the backup dialog opens.
        driver.drivers.push_back([](QDialog *d) { qobject_cast<BackupDialog *>(d)->actionButton->click(); });
        // close() returns true, so the exit went through after the backup.
        QVERIFY(main.close());
        QCOMPARE(driver.opened, QStringList{u"Fbeifen1"_s});
        QCOMPARE(msgs.texts(), (QStringList{u"确定要退出本系统吗？"_s, u"退出时需要备份数据吗？"_s, u"数据库备份成功！"_s}));
        QVERIFY(QFileInfo::exists(Maintenance::defaultBackupFile()));
        // Closing the main window closes the database connection.
        QVERIFY(!db.dm()->connection.isOpen());
    }
};

ODV_TEST(MaintenanceTest)
#include "tst_maintenance.moc"
