#include "Fixture.h"
#include "TestMain.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "sales/CounterWindow.h"
#include "ui/DbGrid.h"
#include "util/AppPaths.h"
#include <QCryptographicHash>
#include <QProcess>
#include <thread>

using namespace Qt::StringLiterals;

namespace {
// Message boxes of a child process, one line each on its standard output.
void printBoxes()
{
    Msg::setHook([](const Msg::Shown &s) {
        std::printf("box|%s|%s\n", s.title.toUtf8().constData(), s.text.toUtf8().constData());
        std::fflush(stdout);
        return QMessageBox::Ok;
    });
}

// A second copy of the program started on the database in args[0]: the start's lock,
// then, if it got through, the data module and the counter, whose opening clears every
// unsaved sales line. Exits 3 when the start was refused.
const int secondCopy = TestMain::registerChild("secondCopy", [](const QStringList &args) {
    printBoxes();
    AppPaths::setBaseDir(args.value(0));
    if (!Startup::claimDatabase())
        return 3;
    std::unique_ptr<DataModule> dm(Startup::openDataModule());
    if (!dm)
        return 4;
    CounterWindow::openWindow();
    QCoreApplication::processEvents();
    if (counterWindow)
        counterWindow->close();
    return 0;
});

// A copy that takes the lock and keeps running until it is killed.
const int holder = TestMain::registerChild("holdLock", [](const QStringList &args) {
    printBoxes();
    AppPaths::setBaseDir(args.value(0));
    if (!Startup::claimDatabase())
        return 3;
    std::printf("held\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
});

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// One program per database file.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // The first copy has an unsaved bill on the counter; a second copy started on the same
    // file is refused before it opens anything, and the bill is still there.
    void secondCopyIsRefused()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        QVERIFY(Startup::claimDatabase());
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,xj,kcsl,ztbj) VALUES ('6901','纯棉枕套','个',12.3,10,'打折')"_s);
        db.dm()->operators->reopen(Query({u"select * from yhsz where yhmc=?"_s}, {QString::fromUtf16(Schema::AdminName)}));
        MainWindow main;
        main.show();
        main.salesCounterAction->trigger();
        QVERIFY(counterWindow);
        counterWindow->codeEdit->setFocus();
        counterWindow->codeEdit->setText(u"6901"_s);
        counterWindow->addLineButton->click();
        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc WHERE bj='dz'"_s).toInt(), 1);

        QProcess second;
        TestMain::startChild(second, "secondCopy", {db.dir()});
        QVERIFY(second.waitForFinished(60000));
        const QString out = QString::fromUtf8(second.readAllStandardOutput());
        QCOMPARE(second.exitCode(), 3);
        QCOMPARE(out.trimmed(), u"box|提示|本软件已经在运行！"_s);

        QCOMPARE(db.scalar(u"SELECT count(*) FROM xsglc WHERE bj='dz'"_s).toInt(), 1);
        QCOMPARE(counterWindow->linesGrid->model()->rowCount(), 1);
        QCOMPARE(counterWindow->amountTotalEdit->text(), u"12.3"_s);
        counterWindow->close();
        Startup::releaseDatabase();
    }

    // The lock goes with the program that held it, however it ended: killed, it blocks
    // nothing; alive, it refuses the start in this process too.
    void lockOfAKilledProgramDoesNotBlock()
    {
        TestDb db;
        MsgSpy msgs;
        QProcess first;
        TestMain::startChild(first, "holdLock", {db.dir()});
        QVERIFY(first.waitForReadyRead(60000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("held"));

        QVERIFY(!Startup::claimDatabase());
        QCOMPARE(msgs.texts(), QStringList{u"本软件已经在运行！"_s});
        QCOMPARE(msgs.shown[0].title, u"提示"_s);
        QCOMPARE(msgs.shown[0].kind, Msg::Info);

        first.kill();   // no chance to clean up: the lock file stays behind
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(QFileInfo(db.path()).canonicalFilePath() + u".lock"_s));
        msgs.clear();
        QVERIFY(Startup::claimDatabase());
        QVERIFY(msgs.shown.empty());

        // Held here now: another copy is refused.
        QProcess second;
        TestMain::startChild(second, "secondCopy", {db.dir()});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 3);
        Startup::releaseDatabase();

        // Released: the next copy gets through.
        QProcess third;
        TestMain::startChild(third, "secondCopy", {db.dir()});
        QVERIFY(third.waitForFinished(60000));
        QCOMPARE(third.exitCode(), 0);
    }

    // Another copy whose database is a link to this copy's file, or whose folder is a link
    // to this copy's folder, reaches the same file: whichever path took the lock, the other
    // is refused. The lock lies beside the file itself, and a killed holder blocks nothing.
    void copyThroughALinkIsRefused_data()
    {
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("link to the file") << false;
        QTest::newRow("link to the folder") << true;
    }
    void copyThroughALinkIsRefused()
    {
        QFETCH(bool, linkedFolder);
        TestDb db;
        QTemporaryDir elsewhere;
        QString linked = elsewhere.path();
        if (linkedFolder) {
            linked = elsewhere.filePath(u"shop"_s);
            QVERIFY(QFile::link(db.dir(), linked));
        } else {
            QVERIFY(QFile::link(db.path(), elsewhere.filePath(u"ODVData1.mdb"_s)));
        }
        auto start = [](const char *role, const QString &dir) {
            auto p = std::make_unique<QProcess>();
            TestMain::startChild(*p, role, {dir});
            return p;
        };

        // Held through the link: the copy on the file's own folder is refused.
        auto holder = start("holdLock", linked);
        QVERIFY(holder->waitForReadyRead(60000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("held"));
        QVERIFY(QFileInfo::exists(QFileInfo(db.path()).canonicalFilePath() + u".lock"_s));
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(u"ODVData1.mdb.lock"_s)));
        auto second = start("secondCopy", db.dir());
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 3);
        QCOMPARE(QString::fromUtf8(second->readAllStandardOutput()).trimmed(), u"box|提示|本软件已经在运行！"_s);
        holder->kill();
        QVERIFY(holder->waitForFinished(10000));

        // Held on the file's own folder: the copy through the link is refused.
        holder = start("holdLock", db.dir());
        QVERIFY(holder->waitForReadyRead(60000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("held"));
        second = start("secondCopy", linked);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 3);
        holder->kill();
        QVERIFY(holder->waitForFinished(10000));

        // The killed holder's lock blocks nothing: the copy through the link starts.
        second = start("secondCopy", linked);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
    }

    // A start that refuses the file leaves it byte for byte as it was, and writes nothing
    // beside it.
    void refusedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("junk") << QByteArray("this is not a database").repeated(100);
    }
    void refusedFileIsLeftAsItWas()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ODVData1.mdb"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        AppPaths::setBaseDir(dir.path());
        MsgSpy msgs;
        QVERIFY(Startup::openDataModule() == nullptr);
        QCOMPARE(msgs.texts(), QStringList{u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s});
        QCOMPARE(fileBytes(path), content);
        for (const char *s : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFileInfo::exists(path + QLatin1String(s)), s);
        AppPaths::setBaseDir({});
    }

    // The busy timeout is set before the first statement: a file another connection holds
    // for a moment is waited for, not refused.
    void openWaitsForABusyFile()
    {
        TestDb db;
        const QString path = db.path();
        db.dm()->closeAll();
        auto other = std::make_unique<Connection>();
        other->open(path, Schema::databaseKey());
        other->exec(u"PRAGMA locking_mode=EXCLUSIVE"_s);
        other->exec(u"BEGIN EXCLUSIVE; INSERT INTO lb (lb) VALUES ('held')"_s);
        std::thread release([c = other.get()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            c->exec(u"COMMIT"_s);
            c->close();
        });
        QElapsedTimer waited;
        waited.start();
        Connection c;
        try {
            c.open(path, Schema::databaseKey());
        } catch (const DbError &e) {
            release.join();
            QFAIL(qPrintable(e.message()));
        }
        const qint64 ms = waited.elapsed();
        release.join();
        QVERIFY2(ms >= 300, qPrintable(QString::number(ms)));   // it did wait for the other
        QCOMPARE(c.scalar(u"SELECT count(*) FROM lb WHERE lb='held'"_s).toInt(), 1);
    }
};

ODV_TEST(StartupTest)
#include "tst_startup.moc"
