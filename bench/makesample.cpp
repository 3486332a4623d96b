// makesample <path> [goods] [members] [sales rows] [purchase rows]: a demo database full of
// sample data, with two years of sales history (e.g. 1000000 sales rows), purchases and
// other stock movements.
#include "SampleData.h"
#include "data/DbError.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makesample <ODVData1.mdb> [goods=1000] [members=500] [salesRows=20000] [purchaseRows=5000]\n");
        return 2;
    }
    SampleData::Sizes s;
    if (argc > 2) s.goods = std::atoi(argv[2]);
    if (argc > 3) s.members = std::atoi(argv[3]);
    s.salesRows = argc > 4 ? std::atoi(argv[4]) : 20000;
    s.purchaseRows = argc > 5 ? std::atoi(argv[5]) : 5000;
    try {
        SampleData::createFile(QString::fromLocal8Bit(argv[1]), s);
    } catch (const DbError &e) {
        std::fprintf(stderr, "makesample: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("wrote %s: %d goods, %d members, %d sales detail rows, %d purchase rows\n", argv[1], s.goods, s.members,
                s.salesRows, s.purchaseRows);
    return 0;
}
