/*
 * Keeps a server database with PostgreSQL's client tools, run as child processes. ServerKeeping
 * gets the connection settings through environment variables from ServerRoles::toolEnvironment, so
 * that no password appears on a command line. Backup dumps into a ".part" file that is made
 * readable by its owner only and renamed over the target only after success. Restore checks, in
 * order, that the caller is the owner, that no other session is open and that the archive lists
 * exactly the shop's tables. Only then does it close the program's connection, run pg_restore and
 * reopen the connection whatever the result. Every failure leaves its text in m_error.
 */
#include "PgKeeping.h"
#include "data/Connection.h"
#include "data/ServerRoles.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
// The server's client tools: on the path, else where Debian puts those of version 15.
QString tool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? u"/usr/lib/postgresql/15/bin/"_s + name : onPath;
}

using Environment = QList<QPair<QString, QString>>;

class ServerKeeping final : public Keeping {
public:
    ServerKeeping(Connection &c, const Program &program) : m_c(c), m_program(program) {}

    bool backup(const QString &target, const Progress &progress) override
    {
        // Written beside the target first: a failed dump leaves an older backup as it was.
        if (!ServerRoles::isOwner(m_c)) {
            m_error = u"只有系统管理员可以备份数据库服务器上的数据"_s;
            return false;
        }
        // Any partial file left by an earlier failed run is removed first.
        const QString partial = target + u".part"_s;
        QFile::remove(partial);
        // The dump holds members and the audit trail: readable by its owner only, from the
        // first byte on (pg_dump writes into the file made here).
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        {
            // The empty file is created and restricted here, so pg_dump writes into a file that
            // was never readable by others.
            QFile f(partial);
            if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(ownerOnly)) {
                m_error = u"无法写入 %1"_s.arg(partial);
                return false;
            }
        }
        if (!runTool(ServerRoles::toolEnvironment(m_c), u"pg_dump"_s, {u"-Fc"_s, u"-f"_s, partial}, progress)) {
            QFile::remove(partial);
            return false;
        }
        // QFile::rename does not replace an existing file, so the old backup is removed only once
        // the new dump is complete.
        QFile::remove(target);
        return QFile::rename(partial, target) && QFile::setPermissions(target, ownerOnly);
    }

    bool restore(const QString &source, const Progress &progress) override
    {
        if (!ServerRoles::isOwner(m_c)) {
            m_error = u"只有系统管理员可以恢复数据库服务器上的数据"_s;
            return false;
        }
        const QStringList others = otherSessions();
        if (!others.isEmpty()) {
            m_error = u"其他收银台正连接着数据库：%1。请先关闭它们再恢复。"_s.arg(others.join(u"、"_s));
            return false;
        }
        // A file of pg_dump's that holds this shop's tables, no more and no fewer: checked
        // before anything is dropped.
        QProcess list;
        // pg_restore -l only lists the archive's contents without touching the database. A list
        // that fails or takes more than 60 s leaves listed false.
        list.start(tool(u"pg_restore"_s), {u"-l"_s, source});
        QStringList archived;
        const bool listed = list.waitForFinished(60000) && list.exitCode() == 0;
        // Matches the archive's table entries in schema public, capturing the table name. For
        // example "215; 1259 16390 TABLE public goods shop" yields "goods".
        static const QRegularExpression tableEntry(u"^\\d+; \\d+ \\d+ TABLE public (\\S+) "_s);
        for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n')) {
            const QRegularExpressionMatch m = tableEntry.match(line);
            if (m.hasMatch())
                archived << m.captured(1);
        }
        // Sorted before the comparison, which needs the two lists equal entry by entry.
        archived.sort();
        const QStringList shop = ServerRoles::tables(m_c);
        if (!listed || archived != shop) {
            m_error = u"不是本店铺的服务器备份文件（其中的表与数据库中的不同）：%1"_s.arg(source);
            return false;
        }
        // Read before close(), because nothing can be asked of the connection afterwards.
        const QString owner = ServerRoles::ownerRole(m_c);
        const QString dbName = ServerRoles::databaseName(m_c);
        const Environment env = ServerRoles::toolEnvironment(m_c);
        const QString db = m_c.path();
        if (m_program.closeLists)
            m_program.closeLists();
        // Lists are closed before the connection so that none keeps using it. With the connection
        // closed, this program holds no session during the restore.
        m_c.close();
        // All or nothing: one transaction replaces every table, as the owner role.
        const bool ok = runTool(env, u"pg_restore"_s,
                                {u"--clean"_s, u"--if-exists"_s, u"--single-transaction"_s, u"--no-owner"_s,
                                 u"--role="_s + owner, u"-d"_s, dbName, source},
                                progress);
        // Reopened even after a failed restore; with --single-transaction, a failure leaves the
        // tables as they were.
        if (m_program.reopen)
            m_program.reopen(db);
        return ok;
    }

    bool compact(int) override
    {
        // The server reclaims and re-plans in place; the counters go on meanwhile.
        try {
            // This runs on the program's own connection; VACUUM refuses to run inside a
            // transaction block, and that refusal is kept as the error.
            m_c.exec(u"VACUUM (ANALYZE)"_s);
            return true;
        } catch (const DbError &e) {
            m_error = e.message();
            return false;
        }
    }

    QStringList otherSessions() override { return ServerRoles::otherSessions(m_c); }
    QString error() const override { return m_error; }
    QString whyNotMovable() const override { return u"本店的数据已经在数据库服务器上。"_s; }

private:
    // stdout and stderr are merged, so a failing tool's own words become m_error. The connection
    // variables are laid over the system environment. Every 100 ms, progress(0, 0) is asked
    // whether to go on; false kills the tool and reports a cancel.
    bool runTool(const Environment &connection, const QString &name, const QStringList &args, const Progress &progress)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[key, value] : connection)
            env.insert(key, value);
        p.setProcessEnvironment(env);
        p.start(tool(name), args);
        if (!p.waitForStarted()) {
            m_error = u"无法运行 %1"_s.arg(name);
            return false;
        }
        while (!p.waitForFinished(100)) {
            if (progress && !progress(0, 0)) {
                p.kill();
                p.waitForFinished();
                m_error = u"已取消"_s;
                return false;
            }
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_error = QString::fromUtf8(p.readAll()).trimmed();
            return false;
        }
        return true;
    }

    Connection &m_c;
    Program m_program;
    QString m_error;
};
} // namespace

std::unique_ptr<Keeping> serverKeeping(Connection &c, const Keeping::Program &program)
{
    return std::make_unique<ServerKeeping>(c, program);
}
