/*
 * Carries out the start steps that can end the program: choosing the data folder, taking a file
 * lock on the local database, opening the data module with a message on failure, and holding the
 * splash for a minimum time. When the program runs from the install folder, the data folder is the
 * user's, and delivered files it lacks are copied in. The lock lives in a function-local static,
 * so it outlasts claimDatabase until releaseDatabase resets it.
 */
#include "Startup.h"
#include "data/DbError.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include "util/DatabaseLock.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace Startup {
namespace {
std::unique_ptr<DatabaseLock> &heldLock()
{
    static std::unique_ptr<DatabaseLock> lock;
    return lock;
}
#ifndef ODV_INSTALL_BINDIR
// Defaults used when the build does not define the install folders.
#define ODV_INSTALL_BINDIR "/usr/bin"
#endif
#ifndef ODV_INSTALL_DATADIR
#define ODV_INSTALL_DATADIR "/usr/share/ordavin"
#endif

QString canonical(const QString &dir)
{
    const QString c = QFileInfo(dir).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned path is compared
    // instead, so /usr/bin/ and /usr/bin still match.
    return c.isEmpty() ? QDir::cleanPath(dir) : c;
}

// Copies what the shared folder holds and the user's folder lacks, sub-folders included.
void copyMissing(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The source's path relative to from is rebuilt under to, so sub/a.txt goes to
        // to/sub/a.txt.
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // The shared files are read-only; the user's copies are the user's to change.
        if (QFile::copy(src, dst))
            QFile::setPermissions(dst, QFile::permissions(dst) | QFile::WriteOwner | QFile::ReadOwner);
    }
}
} // namespace

QString chooseDataFolder(const QString &programDir, const QString &installedDir, const QString &sharedDir,
                         const QString &userDir)
{
    QString dir = programDir;
    // An empty userDir keeps the program folder even when run from the install folder.
    if (!userDir.isEmpty() && canonical(programDir) == canonical(installedDir)) {
        dir = userDir;
        QDir().mkpath(dir);
        copyMissing(sharedDir, dir);
    }
    AppPaths::setBaseDir(dir);
    return dir;
}

QString chooseDataFolder()
{
    return chooseDataFolder(QCoreApplication::applicationDirPath(), QString::fromUtf8(ODV_INSTALL_BINDIR),
                            QString::fromUtf8(ODV_INSTALL_DATADIR),
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool claimDatabase()
{
    // On a server any number of copies run: the server keeps them apart.
    if (DatabaseChoice::usesServer())
        return true;
    auto lock = std::make_unique<DatabaseLock>(AppPaths::databasePath());
    switch (lock->state()) {
    case DatabaseLock::Held:
        heldLock() = std::move(lock);
        return true;
    case DatabaseLock::Busy:
        Msg::info(u"本软件已经在运行！"_s);
        return false;
    case DatabaseLock::Failed:
        break;
    }
    // Reached only by Failed: the switch returns for Held and Busy.
    Msg::error(u"无法锁定数据库文件（%1），软件无法运行！"_s.arg(lock->error()), u"错误"_s);
    return false;
}

void releaseDatabase() { heldLock().reset(); }

DataModule *openDataModule()
{
    try {
        return new DataModule;
    } catch (const DbError &e) {
        if (DatabaseChoice::usesServer()) {
            // The server named and why it did not open; nothing else opens.
            Msg::error(e.message(), u"错误"_s);
            return nullptr;
        }
        Msg::error(u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s, u"错误"_s);
        return nullptr;
    }
}

void waitUntil(const QElapsedTimer &shown, int ms)
{
    // Example: ms 2000 with 500 ms elapsed leaves 1500 ms of waiting; with 2500 elapsed it returns
    // at once. User input is held back while it waits.
    const qint64 left = ms - shown.elapsed();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace Startup
