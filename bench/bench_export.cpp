// The grid export against libxlsxwriter writing the same cells directly, in the same run:
// 100,000 goods of 15 columns.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "ui/DbGrid.h"
#include "ui/Shell.h"
#include "util/AppPaths.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Runs offscreen unless a platform is already set, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    sizes.goods = goods;
    sizes.members = 10;
    SampleData::createFile(path, sizes);
    AppPaths::setBaseDir(dir.path());
    // The hook returns true for every kind and text.
    Shell::setHook([](Shell::Kind, const QString &) { return true; });
    DataModule dm(path);

    const QStringList fields = {u"txm"_s, u"ppgg"_s, u"dw"_s, u"lb"_s, u"jj"_s, u"xj"_s, u"kcsl"_s, u"kcjg"_s,
                                u"kcje"_s, u"slt"_s, u"jet"_s, u"jfjs"_s, u"ms"_s, u"bz"_s, u"ztbj"_s};
    // Selects the 15 columns in the same order the grid adds them, so valueAt(r, c) below matches
    // grid column c.
    dm.goods->reopen(u"SELECT "_s + fields.join(u',') + u" FROM sp"_s);
    QWidget window;
    window.setWindowTitle(u"商品资料"_s);
    auto *grid = new DbGrid(&window);
    grid->setDataSource(dm.goodsModel);
    for (const QString &f : fields)
        grid->addColumn(f, f);
    std::printf("%d goods x %d columns\n", dm.goods->recordCount(), int(fields.size()));

    // The same cells as UTF-8 text, made before the clock starts.
    Dataset *ds = dm.goods;
    // Cells are stored row by row: cell (r, c) is at r * 15 + c, so row 2, column 3 is at 33.
    std::vector<QByteArray> cells;
    cells.reserve(size_t(ds->recordCount()) * size_t(fields.size()));
    for (int r = 0; r < ds->recordCount(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            cells.push_back(Dataset::toText(ds->valueAt(r, c)).trimmed().toUtf8());
    std::vector<QByteArray> titles;
    for (const QString &f : fields)
        titles.push_back(f.toUtf8());
    const QByteArray direct = QFile::encodeName(dir.filePath(u"direct.xlsx"_s));
    auto writeDirect = [&] {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter writes each row out as it goes, so rows must come in
        // ascending order, as the loops below give them.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(direct.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        lxw_format *text = workbook_add_format(book);
        // "@" is the text number format. Every column and cell uses it, and every value is written
        // as a string.
        format_set_num_format(text, "@");
        const int n = int(fields.size());
        for (int c = 0; c < n; ++c) {
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 11.4, text);
            worksheet_write_string(sheet, 0, lxw_col_t(c), titles[size_t(c)].constData(), text);
        }
        size_t i = 0;
        // The index i walks the cells in the same order they were stored. Row 0 holds the titles,
        // so data row r goes to sheet row r + 1. Empty cells are left blank.
        for (int r = 0; r < ds->recordCount(); ++r)
            for (int c = 0; c < n; ++c, ++i)
                if (!cells[i].isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cells[i].constData(), text);
        workbook_close(book);
    };

    QString written;
    auto viaExport = [&] {
        // Removes the previous run's file, so each export writes a new one and written names only
        // the last.
        if (!written.isEmpty())
            QFile::remove(written);
        // An empty result counts as a failed export and is checked after the loop.
        written = ExportGrid(grid);
    };
    // Alternating runs, so that the machine's other work weighs on both alike.
    double raw = 1e300, viaGrid = 1e300;
    // Three alternating pairs of runs; each side keeps its fastest.
    for (int i = 0; i < 3; ++i) {
        viaGrid = std::min(viaGrid, Bench::bestOf(1, viaExport));
        raw = std::min(raw, Bench::bestOf(1, writeDirect));
    }
    if (written.isEmpty()) {
        std::printf("export failed\n");
        return 1;
    }
    const qint64 size = QFileInfo(written).size();

    Bench::report("libxlsxwriter: the same cells written directly", raw);
    Bench::report("ExportGrid: grid -> .xlsx (with progress and event loop)", viaGrid);
    // For example, 3.0 s for the export over 2.0 s for the direct write prints 1.50.
    std::printf("  ratio ExportGrid/direct: %.2f (target <= 1.5)\n", viaGrid / raw);
    // VmHWM is the process's peak resident set over the whole run.
    std::printf("  file %.1f MB (direct %.1f MB); peak RSS %.1f MB\n", size / 1048576.0,
                QFileInfo(QString::fromLocal8Bit(direct)).size() / 1048576.0, Bench::statusKb("VmHWM") / 1024.0);
    return 0;
}
