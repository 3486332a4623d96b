#include "Fixture.h"
#include "TestMain.h"
#include "app/AboutDialog.h"
#include "app/Startup.h"
#include "util/AppPaths.h"
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The program built beside the tests, run with its arguments and no display at all.
QString runProgram(const QStringList &args, int *rc)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + u"/ordavin"_s, args);
    p.waitForFinished(20000);
    *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// Where the data lives, and the version the program names.
class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { AppPaths::setBaseDir({}); }

    // Installed, the user's folder is filled from the shared one on the first start and
    // never overwritten after; run from elsewhere, the program's own folder is used and
    // the user's folder is not even made.
    void choice_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("build folder") << false;
    }
    void choice()
    {
        QFETCH(bool, installed);
        QTemporaryDir tmp;
        const QString program = tmp.filePath(u"usr/bin"_s), shared = tmp.filePath(u"usr/share/ordavin"_s);
        const QString user = tmp.filePath(u"home/.local/share/ordavin"_s);
        QDir().mkpath(program);
        write(shared + u"/ODVData1.mdb"_s, "delivered");
        write(shared + u"/数据导入模版/商品资料.xls"_s, "template");
        write(program + u"/ODVData1.mdb"_s, "beside the program");
        const QString installedDir = installed ? program + u"/../bin/"_s : tmp.filePath(u"opt/bin"_s);

        QCOMPARE(Startup::chooseDataFolder(program, installedDir, shared, user), installed ? user : program);
        QCOMPARE(AppPaths::databasePath(), (installed ? user : program) + u"/ODVData1.mdb"_s);
        if (!installed) {
            QVERIFY(!QFileInfo::exists(user));
            QCOMPARE(bytes(AppPaths::databasePath()), QByteArray("beside the program"));
            return;
        }
        QCOMPARE(bytes(user + u"/ODVData1.mdb"_s), QByteArray("delivered"));
        QCOMPARE(bytes(user + u"/数据导入模版/商品资料.xls"_s), QByteArray("template"));
        QVERIFY(QFileInfo(user + u"/ODVData1.mdb"_s).isWritable());

        // The shop's own data stays through later starts; a file lost is delivered again.
        write(user + u"/ODVData1.mdb"_s, "the shop's data");
        QFile::remove(user + u"/数据导入模版/商品资料.xls"_s);
        Startup::chooseDataFolder(program, installedDir, shared, user);
        QCOMPARE(bytes(user + u"/ODVData1.mdb"_s), QByteArray("the shop's data"));
        QCOMPARE(bytes(user + u"/数据导入模版/商品资料.xls"_s), QByteArray("template"));
    }

    // The About box names the project's version, with the build's git description when
    // the sources were a checkout, and the data folder; --version prints the same version,
    // and --version and --help answer without a display.
    void version()
    {
        const QString project = QStringLiteral(ODV_PROJECT_VERSION);
        const QString v = AboutDialog::version();
        QVERIFY2(v == project || QRegularExpression(u"^%1 \\(\\S+\\)$"_s.arg(QRegularExpression::escape(project)))
                                      .match(v).hasMatch(),
                 qPrintable(v));

        TestDb db;
        AboutDialog about;
        QCOMPARE(about.findChild<QLabel *>(u"Label3"_s)->text().section(u'，', 0, 0), u"版本 "_s + v);
        QVERIFY(about.findChild<QLabel *>(u"Label4"_s)->text().endsWith(QDir::toNativeSeparators(db.dir())));

        int rc = -1;
        QCOMPARE(runProgram({u"--version"_s}, &rc), u"ordavin %1\n"_s.arg(v));
        QCOMPARE(rc, 0);
        const QString help = runProgram({u"--help"_s}, &rc);
        QCOMPARE(rc, 0);
        for (const QString &option : {u"--version"_s, u"--help"_s, u"--move-to-server"_s})
            QVERIFY2(help.contains(option), qPrintable(help));
    }
};

ODV_TEST(DataFolderTest)
#include "tst_datafolder.moc"
