/*
 * Resolves the program's files against one base folder, which is the folder given to setBaseDir,
 * or else the executable's folder.
 */
#include "AppPaths.h"
#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {
QString &overrideDir()
{
    // A function-local static shared by every call; while it is empty, no override applies.
    static QString dir;
    return dir;
}
} // namespace

namespace AppPaths {
QString baseDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}
void setBaseDir(const QString &dir) { overrideDir() = dir; }
QString databasePath() { return file(u"ODVData1.mdb"_s); }
QString file(const QString &name) { return QDir(baseDir()).filePath(name); }
} // namespace AppPaths
