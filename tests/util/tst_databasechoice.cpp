#include "TestMain.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// ordavin.ini names the server by its address and TLS settings only; the login the
// operator types is added to it; an older server= line is refused with what to write.
class DatabaseChoiceTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    void writeIni(const QByteArray &text)
    {
        QFile f(AppPaths::file(u"ordavin.ini"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void init() { AppPaths::setBaseDir(m_dir.path()); }
    void cleanup()
    {
        QFile::remove(AppPaths::file(u"ordavin.ini"_s));
        DatabaseChoice::setLogin({}, {});
        AppPaths::setBaseDir({});
    }

    void theServerAndTheLogin()
    {
        writeIni("[database]\nhost=shop-server\nport=5433\ndbname=shop\nsslmode=verify-full\nsslrootcert=shop-ca.crt\n"
                 "user=counter1\npassword=secret\ncounter=前台1\n");
        QVERIFY(DatabaseChoice::usesServer());
        QVERIFY(DatabaseChoice::settingsProblem().isEmpty());
        // A user or password written there opens nothing; the CA is beside the program.
        QCOMPARE(DatabaseChoice::serverConninfo(),
                 u"host='shop-server' port='5433' dbname='shop' sslmode='verify-full' sslrootcert='%1'"_s.arg(
                     AppPaths::file(u"shop-ca.crt"_s)));
        DatabaseChoice::setLogin(u"收银员 O'Hara"_s, u"p\\w'd"_s);
        QVERIFY2(DatabaseChoice::location().endsWith(u" user='收银员 O\\'Hara' password='p\\\\w\\'d'"_s),
                 qPrintable(DatabaseChoice::location()));
        QVERIFY(DatabaseChoice::location().startsWith(u"server:application_name="_s));
    }

    void anOlderServerLineIsRefused()
    {
        writeIni("[database]\nserver=host=shop-server dbname=shop user=counter1\n");
        QVERIFY(DatabaseChoice::usesServer());
        QVERIFY(DatabaseChoice::settingsProblem().contains(u"sslrootcert="_s));
    }

    void noSettingsNoServer()
    {
        QVERIFY(!DatabaseChoice::usesServer());
        QCOMPARE(DatabaseChoice::location(), AppPaths::databasePath());
    }
};

ODV_TEST(DatabaseChoiceTest)
#include "tst_databasechoice.moc"
