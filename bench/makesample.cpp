// makesample <path> [goods] [members]: a demo database full of sample data.
#include "SampleData.h"
#include "data/DbError.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makesample <ODVData1.mdb> [goods=1000] [members=500]\n");
        return 2;
    }
    SampleData::Sizes s;
    if (argc > 2) s.goods = std::atoi(argv[2]);
    if (argc > 3) s.members = std::atoi(argv[3]);
    try {
        SampleData::createFile(QString::fromLocal8Bit(argv[1]), s);
    } catch (const DbError &e) {
        std::fprintf(stderr, "makesample: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("wrote %s: %d goods, %d members\n", argv[1], s.goods, s.members);
    return 0;
}
