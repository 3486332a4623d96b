#include "Maintenance.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Posting.h"
#include "data/ServerRoles.h"
#include "data/StatementTicks.h"
#include "data/DataModule.h"
#include "masterdata/logic/GoodsNames.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
QString databaseFile(const DataModule &dm)
{
    const QString p = dm.connection.path();
    return p.isEmpty() ? AppPaths::databasePath() : p;
}

const QStringList sidecarSuffixes = {u"-wal"_s, u"-shm"_s, u"-journal"_s};

void removeSidecars(const QString &path)
{
    for (const QString &s : sidecarSuffixes)
        QFile::remove(path + s);
}

void removeWithSidecars(const QString &path)
{
    QFile::remove(path);
    removeSidecars(path);
}

// Replaces to by from in one step (the old file stays when it fails).
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A byte copy that replaces target only once it is complete, so a failed copy leaves an
// older file of that name as it was.
bool copyFile(const QString &source, const QString &target, const Maintenance::Progress &progress = {})
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const qint64 total = in.size();
    QByteArray buf;
    while (!in.atEnd()) {
        if (progress && !progress(in.pos(), total)) {
            out.cancelWriting();
            return false;
        }
        buf = in.read(1 << 20);
        if (buf.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(buf) != buf.size())
            return false;
    }
    return out.commit();
}

// Checks a file in place; only for copies, since opening sets the journal mode. pageSize:
// the size of the file's encrypted pages, when it is one of ours.
bool checkFile(const QString &path, int *pageSize = nullptr)
{
    // The engine takes an empty file for an empty database; it is not one of ours.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return false;
    try {
        Connection c;
        StatementTicks::attach(c);   // the check of a large file may be stopped
        c.open(path, Schema::databaseKey());
        if (!c.checkIntegrity())
            return false;
        for (const QString &t : Schema::tableNames())
            if (!c.hasTable(t))
                return false;
        if (pageSize)
            *pageSize = c.pageSize();
        c.close();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

// Writes everything in the database file `from` into a new file `to` under the same key,
// with the encrypted pages of new files, and checks the copy. The rows go in afresh, so
// the copy has no free pages. False (and no `to`) when any of it fails.
bool exportFile(const QString &from, const QString &to)
{
    removeWithSidecars(to);
    // The connection may not create files, so the copy starts as an empty file.
    QFile empty(to);
    if (QFileInfo::exists(to) || !empty.open(QIODevice::WriteOnly))
        return false;
    empty.close();
    bool ok = false;
    try {
        Connection c;
        StatementTicks::attach(c);   // the copy may be stopped; the file stays as it was
        c.open(from, Schema::databaseKey());
        c.copyTo(to, Schema::databaseKey());
        c.close();
        int pageSize = 0;
        ok = checkFile(to, &pageSize) && pageSize == Connection::NewPageSize;
    } catch (const DbError &) {
        ok = false;
    }
    if (ok)
        removeSidecars(to);
    else
        removeWithSidecars(to);
    return ok;
}

// Everything in the write-ahead journal goes into the file, then the connection closes.
// True when the file alone now holds all the data and nothing has it open any more: the
// engine deletes the journal when the last connection to the file closes after a
// complete checkpoint, so a journal still there means the file is not ours to move.
bool closeConnection(DataModule &dm, const QString &db)
{
    bool checkpointed = !dm.connection.isOpen();
    if (dm.connection.isOpen()) {
        try {
            // A list still reading its rows would keep the checkpoint from the end: close
            // every list first (those reading from their own snapshot let it go).
            dm.connection.flushPending();
            for (Dataset *d : dm.datasets())
                d->close();
            // Nor may the goods names being read in the background hold theirs.
            if (dm.goodsNames)
                dm.goodsNames->waitForReading();
            checkpointed = dm.connection.checkpoint();
        } catch (const DbError &) {
            checkpointed = false;
        }
    }
    dm.closeAll();
    return checkpointed && !QFileInfo::exists(db + u"-wal"_s);
}


// ---- on a database server ----

QString &serverError()
{
    static QString e;
    return e;
}


// The server's client tools: on the path, else where Debian puts those of version 15.
QString tool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? u"/usr/lib/postgresql/15/bin/"_s + name : onPath;
}

using Environment = QList<QPair<QString, QString>>;

bool runTool(const Environment &connection, const QString &name, const QStringList &args,
             const Maintenance::Progress &progress)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[key, value] : connection)
        env.insert(key, value);
    p.setProcessEnvironment(env);
    p.start(tool(name), args);
    if (!p.waitForStarted()) {
        serverError() = u"无法运行 %1"_s.arg(name);
        return false;
    }
    while (!p.waitForFinished(100)) {
        if (progress && !progress(0, 0)) {
            p.kill();
            p.waitForFinished();
            serverError() = u"已取消"_s;
            return false;
        }
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        serverError() = QString::fromUtf8(p.readAll()).trimmed();
        return false;
    }
    return true;
}

bool serverBackup(DataModule &dm, const QString &target, const Maintenance::Progress &progress)
{
    // Written beside the target first: a failed dump leaves an older backup as it was.
    if (!ServerRoles::isOwner(dm.connection)) {
        serverError() = u"只有系统管理员可以备份数据库服务器上的数据"_s;
        return false;
    }
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    // The dump holds members and the audit trail: readable by its owner only, from the
    // first byte on (pg_dump writes into the file made here).
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        QFile f(partial);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(ownerOnly)) {
            serverError() = u"无法写入 %1"_s.arg(partial);
            return false;
        }
    }
    if (!runTool(ServerRoles::toolEnvironment(dm.connection), u"pg_dump"_s, {u"-Fc"_s, u"-f"_s, partial}, progress)) {
        QFile::remove(partial);
        return false;
    }
    QFile::remove(target);
    return QFile::rename(partial, target) && QFile::setPermissions(target, ownerOnly);
}

void openConnection(DataModule &dm, const QString &db);

bool serverRestore(DataModule &dm, const QString &source, const Maintenance::Progress &progress)
{
    if (!ServerRoles::isOwner(dm.connection)) {
        serverError() = u"只有系统管理员可以恢复数据库服务器上的数据"_s;
        return false;
    }
    const QStringList others = Maintenance::otherCounters(dm);
    if (!others.isEmpty()) {
        serverError() = u"其他收银台正连接着数据库：%1。请先关闭它们再恢复。"_s.arg(others.join(u"、"_s));
        return false;
    }
    // A file of pg_dump's that holds this shop's tables, no more and no fewer: checked
    // before anything is dropped.
    QProcess list;
    list.start(tool(u"pg_restore"_s), {u"-l"_s, source});
    QStringList archived;
    const bool listed = list.waitForFinished(60000) && list.exitCode() == 0;
    static const QRegularExpression tableEntry(u"^\\d+; \\d+ \\d+ TABLE public (\\S+) "_s);
    for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = tableEntry.match(line);
        if (m.hasMatch())
            archived << m.captured(1);
    }
    archived.sort();
    const QStringList shop = ServerRoles::tables(dm.connection);
    if (!listed || archived != shop) {
        serverError() = u"不是本店铺的服务器备份文件（其中的表与数据库中的不同）：%1"_s.arg(source);
        return false;
    }
    const QString owner = ServerRoles::ownerRole(dm.connection);
    const QString dbName = ServerRoles::databaseName(dm.connection);
    const Environment env = ServerRoles::toolEnvironment(dm.connection);
    const QString db = dm.connection.path();
    for (Dataset *d : dm.datasets())
        d->close();
    dm.connection.close();
    // All or nothing: one transaction replaces every table, as the owner role.
    const bool ok = runTool(env, u"pg_restore"_s,
                            {u"--clean"_s, u"--if-exists"_s, u"--single-transaction"_s, u"--no-owner"_s,
                             u"--role="_s + owner, u"-d"_s, dbName, source},
                            progress);
    openConnection(dm, db);
    return ok;
}

void openConnection(DataModule &dm, const QString &db)
{
    dm.connection.open(db, Schema::databaseKey());
    // A restored backup may come from before the shop's later settings.
    Schema::ensureColumns(dm.connection);
    dm.shopInfo->open();
}
} // namespace

namespace Maintenance {
QString backupFolder()
{
    const QString dir = AppPaths::file(u"数据备份库"_s);
    QDir().mkpath(dir);
    return dir;
}

QString defaultBackupFile(const QDate &day)
{
    return QDir(backupFolder()).filePath(u"ODV"_s + day.toString(u"yyyyMMdd"_s) + u".bak"_s);
}

QString withBakSuffix(const QString &name)
{
    return name.contains(u".bak"_s) ? name : name + u".bak"_s;
}

bool isOurDatabase(const QString &path)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"check.mdb"_s);
    return dir.isValid() && copyFile(path, copy) && checkFile(copy);
}

bool onServer(const DataModule &dm) { return dm.connection.engine() && dm.connection.engine()->isServer(); }

QString lastServerError() { return serverError(); }

QStringList otherCounters(DataModule &dm)
{
    QStringList out;
    if (!onServer(dm))
        return out;
    return ServerRoles::otherSessions(dm.connection);
}

bool backup(DataModule &dm, const QString &target, const Progress &progress)
{
    if (onServer(dm))
        return serverBackup(dm, target, progress);
    const QString db = databaseFile(dm);
    bool ok = closeConnection(dm, db) && copyFile(db, target, progress);
    openConnection(dm, db);
    return ok;
}

bool restore(DataModule &dm, const QString &source, const Progress &progress)
{
    if (onServer(dm))
        return serverRestore(dm, source, progress);
    const QString db = databaseFile(dm);
    const QString candidate = db + u".restore"_s;
    const QString previous = db + u".old"_s;
    removeWithSidecars(candidate);
    // Nothing is replaced before the candidate has proved to be a database of ours.
    int pageSize = 0;
    if (!copyFile(source, candidate, progress) || !checkFile(candidate, &pageSize)) {
        removeWithSidecars(candidate);
        return false;
    }
    removeSidecars(candidate);
    // A backup from before the larger pages comes back with them, as compaction would
    // have it.
    if (pageSize != Connection::NewPageSize) {
        const QString converted = db + u".restore.new"_s;
        if (!exportFile(candidate, converted) || !replaceFile(converted, candidate)) {
            removeWithSidecars(converted);
            removeWithSidecars(candidate);
            return false;
        }
        removeSidecars(candidate);
    }

    // The live file is moved only once it is complete on its own and closed: the whole
    // journal checkpointed into it and no connection left on it. Otherwise nothing is
    // replaced (the journal may hold data the file does not).
    if (!closeConnection(dm, db)) {
        removeWithSidecars(candidate);
        openConnection(dm, db);
        return false;
    }
    QFile::remove(previous);
    if (!replaceFile(db, previous)) {
        removeWithSidecars(candidate);
        openConnection(dm, db);
        return false;
    }
    // The index of the old file's journal must not be applied to the restored one.
    removeSidecars(db);
    bool ok = replaceFile(candidate, db);
    if (ok) {
        try {
            openConnection(dm, db);
        } catch (const DbError &) {
            dm.closeAll();
            ok = false;
        }
    }
    if (!ok) {
        removeWithSidecars(candidate);
        removeSidecars(db);
        replaceFile(previous, db);
        openConnection(dm, db);
        return false;
    }
    QFile::remove(previous);
    return true;
}

bool compact(DataModule &dm, int pauseMs)
{
    if (onServer(dm)) {
        // The server reclaims and re-plans in place; the counters go on meanwhile.
        try {
            dm.connection.exec(u"VACUUM (ANALYZE)"_s);
            return true;
        } catch (const DbError &e) {
            serverError() = e.message();
            return false;
        }
    }
    const QString db = databaseFile(dm);
    const QString tmp = db + u".tmp"_s;
    bool ok = false;
    if (closeConnection(dm, db)) {
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        if (exportFile(db, tmp)) {
            removeSidecars(db);
            // One rename deletes the old file and puts the copy in its place.
            ok = replaceFile(tmp, db);
        }
    }
    if (!ok)
        removeWithSidecars(tmp);
    openConnection(dm, db);
    return ok;
}

void clearGroup(DataModule &dm, Group group)
{
    const QString admin = QString::fromUtf16(Schema::AdminName);
    QList<Query> steps;
    switch (group) {
    case BasicData:
        steps = {Query(u"delete from ghs"_s), Query(u"delete from yg"_s), Query(u"delete from sp"_s),
                 Query(u"delete from lb"_s), Query(u"delete from dw"_s),
                 Query({u"delete from yhsz where yhmc<>?"_s}, {admin}),
                 Query({u"delete from quanxian where yh<>?"_s}, {admin})};
        break;
    case Members:
        steps = {Query(u"delete from kh where bm<>'0'"_s),
                 Query({u"delete from dj where dj<>?"_s}, {QString::fromUtf16(Schema::WalkInName)}),
                 Query(u"delete from zp"_s), Query(u"delete from duihuan"_s)};
        break;
    case Purchases:
        steps = {Query(u"delete from cgfx"_s), Query(u"delete from cgtj1"_s)};
        break;
    case Sales:
        steps = {Query(u"delete from xsglz"_s), Query(u"delete from xsglc"_s), Query(u"delete from xsfx"_s),
                 Query(u"delete from xstj1"_s), Query(u"delete from xstj2"_s)};
        break;
    case Stock:
        steps = {Query(u"delete from rklx"_s), Query(u"delete from cklx"_s), Query(u"delete from rkfx"_s),
                 Query(u"delete from ckfx"_s), Query(u"update sp set kcsl=0,kcje=0"_s)};
        break;
    case Finance:
        steps = {Query(u"delete from yffx"_s), Query(u"delete from ysfx"_s), Query(u"delete from fkfx"_s),
                 Query(u"delete from skfx"_s), Query(u"delete from szxm"_s), Query(u"delete from szfx"_s)};
        break;
    }
    Posting::run(dm.connection, [&](int) {
        for (const Query &s : std::as_const(steps))
            dm.connection.exec(s.text(), s.values);
    });
}
} // namespace Maintenance
