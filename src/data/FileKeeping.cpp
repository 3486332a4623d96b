#include "FileKeeping.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/StatementTicks.h"
#include "util/AppPaths.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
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
bool copyFile(const QString &source, const QString &target, const Keeping::Progress &progress = {})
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

class FileKeeping final : public Keeping {
public:
    FileKeeping(Connection &c, const Program &program) : m_c(c), m_program(program) {}

    bool backup(const QString &target, const Progress &progress) override
    {
        const QString db = databaseFile();
        const bool ok = closeConnection(db) && copyFile(db, target, progress);
        reopen(db);
        return ok;
    }

    bool restore(const QString &source, const Progress &progress) override
    {
        const QString db = databaseFile();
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
        if (!closeConnection(db)) {
            removeWithSidecars(candidate);
            reopen(db);
            return false;
        }
        QFile::remove(previous);
        if (!replaceFile(db, previous)) {
            removeWithSidecars(candidate);
            reopen(db);
            return false;
        }
        // The index of the old file's journal must not be applied to the restored one.
        removeSidecars(db);
        bool ok = replaceFile(candidate, db);
        if (ok) {
            try {
                reopen(db);
            } catch (const DbError &) {
                closeAll();
                ok = false;
            }
        }
        if (!ok) {
            removeWithSidecars(candidate);
            removeSidecars(db);
            replaceFile(previous, db);
            reopen(db);
            return false;
        }
        QFile::remove(previous);
        return true;
    }

    bool compact(int pauseMs) override
    {
        const QString db = databaseFile();
        const QString tmp = db + u".tmp"_s;
        bool ok = false;
        if (closeConnection(db)) {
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
        reopen(db);
        return ok;
    }

    QStringList otherSessions() override { return {}; }
    QString error() const override { return {}; }
    QString whyNotMovable() const override { return {}; }

private:
    QString databaseFile() const
    {
        const QString p = m_c.path();
        return p.isEmpty() ? AppPaths::databasePath() : p;
    }

    void closeAll()
    {
        if (m_program.closeLists)
            m_program.closeLists();
        m_c.close();
    }

    void reopen(const QString &db)
    {
        if (m_program.reopen)
            m_program.reopen(db);
        else
            m_c.open(db, Schema::databaseKey());
    }

    // Everything in the write-ahead journal goes into the file, then the connection closes.
    // True when the file alone now holds all the data and nothing has it open any more: the
    // engine deletes the journal when the last connection to the file closes after a
    // complete checkpoint, so a journal still there means the file is not ours to move.
    bool closeConnection(const QString &db)
    {
        bool checkpointed = !m_c.isOpen();
        if (m_c.isOpen()) {
            try {
                // A list still reading its rows would keep the checkpoint from the end: close
                // every list first (those reading from their own snapshot let it go).
                m_c.flushPending();
                if (m_program.closeLists)
                    m_program.closeLists();
                checkpointed = m_c.checkpoint();
            } catch (const DbError &) {
                checkpointed = false;
            }
        }
        closeAll();
        return checkpointed && !QFileInfo::exists(db + u"-wal"_s);
    }

    Connection &m_c;
    Program m_program;
};
} // namespace

std::unique_ptr<Keeping> fileKeeping(Connection &c, const Keeping::Program &program)
{
    return std::make_unique<FileKeeping>(c, program);
}

bool isShopFile(const QString &path)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"check.mdb"_s);
    return dir.isValid() && copyFile(path, copy) && checkFile(copy);
}
