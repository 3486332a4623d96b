// A 10,000-row list report (the goods price list) rendered to PDF: pages per second and
// peak memory.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/ListLayout.h"
#include "print/Report.h"
#include "util/AppPaths.h"
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    // The goods table's size is the report's row count; members are kept to a handful.
    sizes.goods = rows;
    sizes.members = 10;
    SampleData::createFile(path, sizes);
    AppPaths::setBaseDir(dir.path());
    DataModule dm(path);
    createListLayouts();
    dm.goods->reopen(u"SELECT * FROM sp ORDER BY id"_s);
    // Peak resident size before rendering, read from VmHWM, so the line at the end shows how far
    // rendering raised it.
    const long before = Bench::statusKb("VmHWM");

    ListPrint job;
    job.dataset = dm.goods;
    fillList(goodsListLayout, job);
    const QString pdf = dir.filePath(u"list.pdf"_s);
    int pages = 0;
    const double ms = Bench::bestOf(3, [&] {
        // The old file is removed first, so the size printed afterwards belongs to the last
        // render. pages stays 0 if printToPdf reports failure.
        QFile::remove(pdf);
        if (goodsListLayout->report->printToPdf(pdf))
            pages = goodsListLayout->report->pagesRendered();
    });
    std::printf("%d rows, %d pages, PDF %.1f MB\n", dm.goods->recordCount(), pages, QFileInfo(pdf).size() / 1048576.0);
    Bench::report("list report -> PDF", ms);
    // Pages over seconds: 400 pages in 2000 ms give 200.0 pages per second.
    std::printf("  %.1f pages per second\n", pages / (ms / 1000.0));
    std::printf("  peak RSS %.1f MB (%.1f MB before rendering)\n", Bench::statusKb("VmHWM") / 1024.0, before / 1024.0);
    return 0;
}
