/*
 * Builds a fresh shop database for each test. It is either a copy of a template file made once per
 * test program, or a temporary server database given group_concat aggregates and a cheaper
 * administrator login. It points the program's base folder at the temporary folder, opens a
 * DataModule on the database, and clears the session when built and when destroyed. TestDb also
 * runs set-up SQL, reads single values back in the file's number format, and installs or drops
 * failing triggers in each engine's own syntax. MsgSpy, ModalDriver and ShellSpy replace the
 * message, dialog and desktop hooks with recorders, and remove the hooks when destroyed.
 */
#include "Fixture.h"
#include "PgServer.h"
#include "admin/logic/Session.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "ui/Modal.h"
#include "util/AppPaths.h"
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The delivered file is made once per test program and copied for every test.
QString templateFile()
{
    // The static folder lives until the program exits, so the template stays valid for every test.
    // An empty path means it has not been made yet.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(u"template.mdb"_s);
        Schema::createDatabaseFile(path);
    }
    return path;
}
} // namespace

TestDb::Engine TestDb::defaultEngine()
{
    // Read once per program; only the exact value "server" picks the server.
    static const Engine e = qgetenv("ORDAVIN_TEST_ENGINE") == "server" ? Server : File;
    return e;
}

TestDb::TestDb(Engine engine) : m_engine(engine)
{
    // Set before the DataModule is made, so the program's paths fall inside the temporary folder.
    AppPaths::setBaseDir(m_dir.path());
    if (engine == Server) {
        m_server = std::make_unique<PgServer::TempDb>();
        Schema::createServerDatabase(m_server->conninfo());
        {
            // The checks' group_concat, as the file has it (in scan order; NULLs left
            // out), the shop's own like everything else in it (a restore replaces it).
            Connection setup;
            setup.open(m_server->location(), {});
            // The functions are created under the owner role, so they belong to the shop's owner.
            setup.exec(u"SET ROLE %1_owner"_s.arg(m_server->name()));
            // NULL values leave the accumulator unchanged, and the first non-NULL value becomes
            // the text itself. For example, 1, NULL, 3 with ';' gives "1;3".
            setup.exec(u"CREATE FUNCTION odv_concat(acc text, v anyelement, sep text) RETURNS text LANGUAGE sql IMMUTABLE AS "
                       "$$ SELECT CASE WHEN v IS NULL THEN acc WHEN acc IS NULL THEN CAST(v AS text) ELSE acc || sep || CAST(v AS text) END $$"_s);
            setup.exec(u"CREATE AGGREGATE group_concat(anyelement, text) (SFUNC = odv_concat, STYPE = text)"_s);
            // The one-argument form calls the two-argument function with ',' as the separator.
            setup.exec(u"CREATE FUNCTION odv_concat1(acc text, v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS "
                       "$$ SELECT odv_concat(acc, v, ',') $$"_s);
            setup.exec(u"CREATE AGGREGATE group_concat(anyelement) (SFUNC = odv_concat1, STYPE = text)"_s);
            // The administrator's verifier as the server makes one (4096 rounds, not the
            // file's 120000): the same password, logins that cost the tests less.
            setup.exec(u"RESET ROLE"_s);
            setup.exec(u"SELECT odv_role_change('ALTER ROLE 系统管理员 PASSWORD ''888''')"_s);
        }
        // Opened on location(), so on the server it logs in as the administrator, over TLS when
        // configured.
        m_dm = std::make_unique<DataModule>(location());
    } else {
        // The copy is made readable and writable by the owner so the test can change it.
        QFile::copy(templateFile(), path());
        QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_dm = std::make_unique<DataModule>(path());
    }
    Session::current().clear();   // a fresh file: nobody logged in yet
}

void addEngineRows()
{
    QTest::addColumn<TestDb::Engine>("engine");
    QTest::newRow("file") << TestDb::File;
    // The server row is added only when an administrator connection string is available.
    if (!PgServer::adminConninfo().isEmpty())
        QTest::newRow("server") << TestDb::Server;
}

TestDb::~TestDb()
{
    // The data module closes before the server database goes; then the base folder and the session
    // are reset.
    m_dm.reset();
    m_server.reset();
    AppPaths::setBaseDir({});
    Session::current().clear();
}

QString TestDb::path() const { return m_dir.filePath(u"ODVData1.mdb"_s); }
QString TestDb::location() const
{
    if (!m_server)
        return path();
    // The program works as an operator does: the administrator's own login, over TLS
    // where the test server has it (postgres over the socket where it has not).
    const QString tls = qEnvironmentVariable("ORDAVIN_TEST_PG_TLS");
    // Without a TLS setting, the server's own connection is used.
    if (tls.isEmpty())
        return m_server->location();
    return u"server:"_s + tls + u" dbname="_s + m_server->name() + u" user=系统管理员 password=888"_s;
}
void TestDb::exec(const QString &sql) { m_dm->connection.exec(sql); }

QVariant TestDb::scalar(const QString &sql)
{
    QVariant v = m_dm->connection.scalar(sql);
    // Server amounts arrive as text, so trailing zeros are cut and one decimal is kept. "3.0000/x"
    // becomes "3.0/x", "12.5000" becomes "12.5", and "3.05" is unchanged because its zeros are not
    // at the end.
    if (m_engine == Server && v.typeId() == QMetaType::QString) {
        // numeric(19,4) as text: its trailing zeros go, one decimal stays.
        static const QRegularExpression amount(u"(\\d\\.\\d*?\\d)0+(?!\\d)"_s);
        QString t = v.toString();
        t.replace(amount, u"\\1"_s);
        v = t;
    }
    return v;
}

void TestDb::failOn(const QString &name, const QString &event, const QString &message, const QString &when)
{
    // "BEFORE UPDATE OF kcsl ON sp" gives "sp". The table is kept because the server needs it to
    // drop the trigger.
    const QString table = event.section(u" ON "_s, 1).trimmed().section(u' ', 0, 0);
    m_failing.insert(name, table);
    if (m_engine == File) {
        exec(u"CREATE TRIGGER %1 %2 %3 BEGIN SELECT RAISE(ABORT, %4); END"_s.arg(
            name, event, when.isEmpty() ? QString() : u"WHEN "_s + when, Sql::q(message)));
        return;
    }
    // The server's trigger calls a plpgsql function named odv_fail_<name>. The message is quoted
    // once inside the body and the body is quoted again as a literal, and the WHEN condition needs
    // parentheses.
    exec(u"CREATE FUNCTION odv_fail_%1() RETURNS trigger LANGUAGE plpgsql AS %2"_s
             .arg(name, Sql::q(u"BEGIN RAISE EXCEPTION %1; END"_s.arg(Sql::q(message)))));
    exec(u"CREATE TRIGGER %1 %2 FOR EACH ROW %3 EXECUTE FUNCTION odv_fail_%1()"_s.arg(
        name, event, when.isEmpty() ? QString() : u"WHEN ("_s + when + u')'));
}

void TestDb::stopFailing(const QString &name)
{
    if (m_engine == File)
        exec(u"DROP TRIGGER %1"_s.arg(name));
    else
        exec(u"DROP TRIGGER %1 ON %2"_s.arg(name, m_failing.value(name)));
    m_failing.remove(name);
}

MsgSpy::MsgSpy() { install(); }

void MsgSpy::install()
{
    // Every box is recorded. Queued answers are used first; after that the reply is Ok if the box
    // offers Ok, otherwise Yes.
    Msg::setHook([this](const Msg::Shown &s) {
        shown.push_back(s);
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        if (s.buttons & QMessageBox::Ok)
            return QMessageBox::Ok;
        return QMessageBox::Yes;
    });
}

MsgSpy::~MsgSpy() { Msg::setHook({}); }

QStringList MsgSpy::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

ModalDriver::ModalDriver()
{
    // The dialog's name is recorded before it is driven. A dialog with no driver left is rejected,
    // so its wait ends.
    Modal::setHook([this](QDialog *d) {
        opened << d->objectName();
        if (drivers.empty()) {
            d->reject();
            return;
        }
        auto f = std::move(drivers.front());
        drivers.pop_front();
        f(d);
    });
}

ModalDriver::~ModalDriver() { Modal::setHook({}); }

ShellSpy::ShellSpy()
{
    // The request is recorded, and desktopCanOpen is returned as the desktop's result.
    Shell::setHook([this](Shell::Kind k, const QString &t) {
        requests.append({k, t});
        return desktopCanOpen;
    });
}

ShellSpy::~ShellSpy() { Shell::setHook({}); }
