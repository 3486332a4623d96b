#pragma once
#include <QString>

// Files that live beside the program: the database, backups, exports, import templates,
// help documents. Tests point the base folder at a temporary folder.
namespace AppPaths {
QString baseDir();
void setBaseDir(const QString &dir);   // empty: the executable's folder again
QString databasePath();                // <base>/ODVData1.mdb
QString file(const QString &name);     // <base>/<name>
} // namespace AppPaths
