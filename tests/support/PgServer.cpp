/*
 * Gives tests PostgreSQL databases of their own in two ways: a throwaway database on the shared
 * server named by ORDAVIN_TEST_PG, or a whole private cluster made with initdb in a temporary
 * folder and run through pg_ctl. Statements on the shared server go through admin, which opens a
 * new Connection to the server's own database for each one. Server tools go through runTool, which
 * runs them as postgres when the test itself runs as root. A PrivateServer's folder, cluster and
 * conninfo last as long as the object, and its restart, stop and start all pass the same pg_ctl
 * options.
 */
#include "PgServer.h"
#include "data/Connection.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace PgServer {
QString adminConninfo() { return qEnvironmentVariable("ORDAVIN_TEST_PG"); }

void admin(const QString &sql)
{
    Connection c;
    c.open(u"server:"_s + adminConninfo(), {});
    c.exec(sql);
}

TempDb::TempDb()
{
    static int made = 0;
    // The process id plus a per-process counter keeps names apart across test programs running at
    // once and across TempDbs in one program, as in odv_4121_1 then odv_4121_2.
    m_name = u"odv_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++made);
    // Dropping first clears a database left behind under the same name, so the CREATE cannot fail
    // on it.
    admin(u"DROP DATABASE IF EXISTS %1"_s.arg(m_name));
    admin(u"CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'"_s.arg(m_name));
    // The same server, this database instead of the server's own.
    m_conninfo = adminConninfo() + u" dbname="_s + m_name;
}

TempDb::~TempDb()
{
    try {
        // FORCE ends sessions still connected to the database, and the catch keeps a failed drop
        // from throwing out of the destructor.
        admin(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name));
    } catch (...) {
    }
}
namespace {
const QString Bin = u"/usr/lib/postgresql/15/bin/"_s;

// The server refuses to run as root: its tools then run as the postgres user.
bool runTool(const QString &tool, const QStringList &args)
{
    QStringList cmd{Bin + tool};
    cmd += args;
    if (::getuid() == 0)
        cmd = QStringList{u"runuser"_s, u"-u"_s, u"postgres"_s, u"--"_s} + cmd;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(cmd.takeFirst(), cmd);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(tool), p.readAll().constData());
        return false;
    }
    return true;
}
} // namespace

PrivateServer::PrivateServer()
{
    char pattern[] = "/tmp/odvpgx.XXXXXX";
    // Each early return leaves m_conninfo empty, which is how callers see the failure; the
    // destructor skips its cleanup only when m_dir is empty as well.
    if (!::mkdtemp(pattern))
        return;
    m_dir = QString::fromLocal8Bit(pattern);
    if (::getuid() == 0)
        QProcess::execute(u"chown"_s, {u"postgres"_s, m_dir});
    if (!runTool(u"initdb"_s, {u"-D"_s, m_dir + u"/data"_s, u"-U"_s, u"postgres"_s, u"-A"_s, u"trust"_s,
                               u"-E"_s, u"UTF8"_s, u"--locale=C.UTF-8"_s, u"-N"_s}))
        return;
    if (!pgctl({u"start"_s}))
        return;
    m_conninfo = u"host=%1 user=postgres dbname=postgres"_s.arg(m_dir);
}

bool PrivateServer::pgctl(const QStringList &args)
{
    // The socket goes into the private folder (-k) and TCP is off (listen_addresses=''), so the
    // host in m_conninfo is that folder; -w makes pg_ctl wait until the action is done.
    return runTool(u"pg_ctl"_s, QStringList{u"-D"_s, m_dir + u"/data"_s, u"-l"_s, m_dir + u"/server.log"_s, u"-w"_s,
                                            u"-o"_s,
                                            u"-c listen_addresses='' -k %1 -c fsync=off -c synchronous_commit=off"_s
                                                .arg(m_dir)}
                                    + args);
}

bool PrivateServer::restart() { return pgctl({u"-m"_s, u"fast"_s, u"restart"_s}); }
bool PrivateServer::stop() { return pgctl({u"-m"_s, u"fast"_s, u"stop"_s}); }
bool PrivateServer::start() { return pgctl({u"start"_s}); }

PrivateServer::~PrivateServer()
{
    if (m_dir.isEmpty())
        return;
    pgctl({u"-m"_s, u"immediate"_s, u"stop"_s});
    QDir(m_dir).removeRecursively();
}
} // namespace PgServer
