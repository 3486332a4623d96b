// Writes the delivered database file. An existing file is kept (a shop's data is never
// overwritten); only an empty file is replaced.
#include "data/DbError.h"
#include "data/Schema.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makedb <path of ODVData1.mdb>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFileInfo fi(path);
    if (fi.exists() && fi.size() > 0) {
        std::printf("kept %s\n", argv[1]);
        return 0;
    }
    if (fi.exists())
        QFile::remove(path);
    try {
        Schema::createDatabaseFile(path);
    } catch (const DbError &e) {
        std::fprintf(stderr, "makedb: %s\n", e.message().toLocal8Bit().constData());
        QFile::remove(path);
        return 1;
    }
    std::printf("wrote %s\n", argv[1]);
    return 0;
}
