// The data import against the raw engine: 10,000 goods from .xls and from .xlsx, each
// beside the same 10,000 rows inserted through prepared statements in one transaction
// (values prepared before the clock); then 100,000 members against a table of 100,000
// whose cards half exist already. Cold is the first run in the process, warm the rest.
#include "BenchUtil.h"
#include "SampleData.h"
#include "admin/logic/DataImport.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "util/Decimal.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/resource.h>
#include <sqlcipher/sqlite3.h>
#include <vector>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Wall time and the process's CPU time (user + system) of one run, in milliseconds. On a
// shared machine the CPU time is what the work itself costs.
struct Run {
    double wall = 0;
    double cpu = 0;
};

// Adds user and system time over all threads of the process. For example, 1 s user, 0.2 s system
// and 500 µs give 1200.5 ms.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The CPU reading is taken before the wall clock starts, and both are read right after the work.
Run timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    const double c0 = cpuMs();
    t.start();
    work();
    return {t.nsecsElapsed() / 1e6, cpuMs() - c0};
}

// Keeps the first run apart as cold and collects the rest as warm. The median getters fall back to
// the cold run when there is no warm one.
struct Stats {
    Run cold;
    std::vector<Run> warm;
    // Takes the vector by value and sorts the copy. For an even count it returns the upper middle,
    // so four values give the third smallest. It needs a non-empty vector, which both callers
    // ensure.
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double medianWall() const
    {
        std::vector<double> v;
        for (const Run &r : warm)
            v.push_back(r.wall);
        return v.empty() ? cold.wall : median(v);
    }
    double medianCpu() const
    {
        std::vector<double> v;
        for (const Run &r : warm)
            v.push_back(r.cpu);
        return v.empty() ? cold.cpu : median(v);
    }
    // Unlike the medians, the worst wall time includes the cold run.
    double worstWall() const
    {
        double w = cold.wall;
        for (const Run &r : warm)
            w = std::max(w, r.wall);
        return w;
    }
    void add(const Run &r, bool first)
    {
        if (first)
            cold = r;
        else
            warm.push_back(r);
    }
};

void print(const char *what, const Stats &s, const char *target)
{
    std::printf("%-46s cold %7.0f ms (cpu %6.0f)  warm median %7.0f ms (cpu %6.0f)  worst %7.0f ms  %s\n", what,
                s.cold.wall, s.cold.cpu, s.medianWall(), s.medianCpu(), s.worstWall(), target);
}

// Each figure is divided by the matching raw one, so 2 means twice the raw engine's time.
void ratio(const char *what, const Stats &a, const Stats &raw)
{
    std::printf("  ratio %-10s wall: cold %.2f, warm median %.2f, worst %.2f; cpu: cold %.2f, warm median %.2f "
                "(target <= 2)\n",
                what, a.cold.wall / raw.cold.wall, a.medianWall() / raw.medianWall(), a.worstWall() / raw.worstWall(),
                a.cold.cpu / raw.cold.cpu, a.medianCpu() / raw.medianCpu());
}

// Resets the peak resident size, so that the next reading of VmHWM covers one phase.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened, nothing is reset and VmHWM covers the process from its start.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The goods rows as the sheets hold them: texts and numbers.
struct GoodsRow {
    QString lb, txm, ppgg, dw;
    // The numeric fields are doubles, so the sheets receive them as numbers.
    double jj, xj, kcsl, kcjg, kcje;
};

// Row i has code 6901234000000+i, and its prices and stock cycle with i. For example, i=57 gives
// jj 107, xj 255, kcsl 17, kcjg 107 and kcje 17*107 = 1819.
std::vector<GoodsRow> goodsRows(int n)
{
    std::vector<GoodsRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.push_back({u"床上用品"_s, QString::number(6901234000000LL + i), u"纯棉四件套 %1"_s.arg(i), u"套"_s,
                        100.0 + i % 50, 198.0 + i % 70, double(i % 20), 100.0 + i % 50, double((i % 20) * (100 + i % 50))});
    return rows;
}

// The titles come from DataImport itself, so the written sheets carry the headers the import
// expects.
const QStringList GoodsTitles = DataImport::titles(u"sp"_s);

QVariantList goodsCells(const GoodsRow &r)
{
    // In the order of the titles: 类别 编码 商品名称 单位 采购单价 销售单价 库存数量 库存单价
    // 库存金额 数量提成 金额提成 积分基数 商品描述 备注 打折标记.
    return {r.lb, r.txm, r.ppgg, r.dw, r.jj, r.xj, r.kcsl, r.kcjg, r.kcje, 0.0, 0.0, 1.0, QString(), QString(),
            u"打折"_s};
}

void writeXlsGoods(const QString &path, const std::vector<GoodsRow> &rows)
{
    // The script reads the title line, then one tab-separated row per line. A cell starting with #
    // is written as a number, and an empty cell is not written.
    QString script = uR"(
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Sheet1")
titles = sys.stdin.readline().rstrip("\n").split("\t")
for c, t in enumerate(titles):
    sheet.write(0, c, t)
r = 1
for line in sys.stdin:
    cells = line.rstrip("\n").split("\t")
    for c, v in enumerate(cells):
        if v.startswith("#"):
            sheet.write(r, c, float(v[1:]))
        elif v:
            sheet.write(r, c, v)
    r += 1
book.save(sys.argv[1])
)"_s;
    // Doubles are sent as # followed by the number, so 107.0 travels as #107. Other values are
    // sent as their text.
    QByteArray input = GoodsTitles.join(u'\t').toUtf8() + '\n';
    for (const GoodsRow &r : rows) {
        QStringList cells;
        for (const QVariant &v : goodsCells(r))
            cells << (v.typeId() == QMetaType::Double ? u"#"_s + QString::number(v.toDouble()) : v.toString());
        input += cells.join(u'\t').toUtf8() + '\n';
    }
    QProcess p;
    // The script runs through python3 with the target path as its argument. waitForFinished(-1)
    // waits with no time limit.
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // A non-zero exit prints the child's error output; the bench then goes on.
    if (p.exitCode() != 0)
        std::printf("xlwt failed: %s\n", p.readAllStandardError().constData());
}

// Titles go in row 0 and data rows from row 1. Doubles are written as numbers, and empty texts and
// null values get no cell.
void writeXlsx(const QString &path, const QStringList &titles, int n, const std::function<QVariantList(int)> &row)
{
    lxw_workbook *book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c].toUtf8().constData(), nullptr);
    for (int i = 0; i < n; ++i) {
        const QVariantList cells = row(i);
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant &v = cells[c];
            if (v.typeId() == QMetaType::Double)
                worksheet_write_number(sheet, lxw_row_t(i + 1), lxw_col_t(c), v.toDouble(), nullptr);
            else if (!v.toString().isEmpty())
                worksheet_write_string(sheet, lxw_row_t(i + 1), lxw_col_t(c), v.toString().toUtf8().constData(),
                                       nullptr);
        }
    }
    // Closing the workbook is what writes the file to disk.
    workbook_close(book);
}

// The same goods through the engine's C API: one prepared insert, one transaction.
void rawGoods(DataModule &dm, const std::vector<GoodsRow> &rows, const std::vector<QByteArray> &texts)
{
    sqlite3 *db = Bench::handle(dm.connection);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    // The fifteen placeholders follow the order of goodsCells, and the trailing constants match
    // its fixed cells.
    sqlite3_prepare_v2(db,
                       "INSERT INTO sp (lb,txm,ppgg,dw,jj,xj,kcsl,kcjg,kcje,slt,jet,jfjs,ms,bz,ztbj) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const GoodsRow &r = rows[i];
        // The texts were encoded before the clock, four per row, in the order lb, txm, ppgg, dw.
        // They outlive each step, which is what SQLITE_STATIC needs.
        const QByteArray &lb = texts[i * 4], &txm = texts[i * 4 + 1], &ppgg = texts[i * 4 + 2], &dw = texts[i * 4 + 3];
        sqlite3_bind_text(st, 1, lb.constData(), int(lb.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, txm.constData(), int(txm.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, ppgg.constData(), int(ppgg.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 4, dw.constData(), int(dw.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 5, r.jj);
        sqlite3_bind_double(st, 6, r.xj);
        sqlite3_bind_double(st, 7, r.kcsl);
        sqlite3_bind_double(st, 8, r.kcjg);
        sqlite3_bind_double(st, 9, r.kcje);
        sqlite3_bind_double(st, 10, 0);
        sqlite3_bind_double(st, 11, 0);
        sqlite3_bind_double(st, 12, 1);
        sqlite3_bind_text(st, 13, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(st, 14, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(st, 15, "打折", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    // Returns the first field of /proc/loadavg, or ? when the file cannot be read.
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0) : QByteArray("?");
}
} // namespace

// Runs in the child process started with --write and writes the three workbooks into dir.
void writeWorkbooks(const QDir &dir, int n, int members)
{
    const std::vector<GoodsRow> rows = goodsRows(n);
    writeXlsGoods(dir.filePath(u"goods.xls"_s), rows);
    writeXlsx(dir.filePath(u"goods.xlsx"_s), GoodsTitles, n, [&](int i) { return goodsCells(rows[size_t(i)]); });
    const QStringList kh = DataImport::titles(u"kh"_s);
    const QString membersFile = dir.filePath(u"members.xlsx"_s);
    writeXlsx(membersFile, kh, members, [&](int i) {
        // Cards start at 1000000 + members/2. With 100,000 members they run from 1,050,000 to
        // 1,149,999, so the first half exists in the table filled below and the second half is
        // new.
        const int card = 1000000 + members / 2 + i;
        // Indices that are not set stay null, and writeXlsx writes no cell for them.
        QVariantList r(kh.size());
        r[0] = QString::number(card);
        r[1] = u"会员%1"_s.arg(card);
        r[2] = i % 2 ? u"女"_s : u"男"_s;
        r[3] = u"普通会员"_s;
        r[4] = 1.0;
        r[5] = double(i % 500);
        r[6] = double(i % 9000);
        r[7] = i % 3 == 0 ? u"阳历"_s : i % 3 == 1 ? u"阴历"_s : u"未知"_s;
        // Cycles the text through years 60 to 99, months 1 to 12 and days 1 to 28, zero-padded.
        // For example, i=13 gives 1973-02-14.
        r[8] = u"19%1-%2-%3"_s.arg(60 + i % 40).arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
        r[12] = u"2014-01-01"_s;
        r[13] = u"可用"_s;
        return r;
    });
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = 10000;
    const int members = 100000;
    // In --write mode the program only writes the workbooks into the given folder and exits.
    if (argc > 2 && qstrcmp(argv[1], "--write") == 0) {
        writeWorkbooks(QDir(QString::fromLocal8Bit(argv[2])), n, members);
        return 0;
    }
    // At least two rounds ensure at least one warm run. A non-numeric argument becomes 0 and so
    // gives 2.
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5;
    // A second argument keeps the workbooks in that folder (to look at them afterwards).
    QTemporaryDir temp;
    const QDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path());
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    // Removing the file lets a kept folder start each run from a fresh sample file.
    QFile::remove(path);
    SampleData::Sizes sizes;
    sizes.goods = 1000;
    sizes.members = 10;
    SampleData::createFile(path, sizes);
    DataModule dm(path);

    // The rows and their UTF-8 texts are built here, before any clock starts.
    const std::vector<GoodsRow> rows = goodsRows(n);
    std::vector<QByteArray> texts;
    for (const GoodsRow &r : rows)
        texts.insert(texts.end(), {r.lb.toUtf8(), r.txm.toUtf8(), r.ppgg.toUtf8(), r.dw.toUtf8()});
    const QString xls = dir.filePath(u"goods.xls"_s);
    const QString xlsx = dir.filePath(u"goods.xlsx"_s);
    const QString membersFile = dir.filePath(u"members.xlsx"_s);
    // The workbooks are written by a child process, so that what writing them costs in
    // memory does not count in this one's.
    QProcess writer;
    // The child is this same program in --write mode. The parent waits with no time limit.
    writer.start(QCoreApplication::applicationFilePath(), {u"--write"_s, dir.path()});
    writer.waitForFinished(-1);
    // Every row above base is deleted after each run, so each run meets the same table.
    const qint64 base = dm.connection.scalar(u"SELECT max(id) FROM sp"_s).toLongLong();
    auto clear = [&] { dm.connection.exec(u"DELETE FROM sp WHERE id>"_s + QString::number(base)); };

    // Alternate the three so that none gains from a warmer cache or a smaller table.
    Stats raw, fromXls, fromXlsx;
    bool ok = true;
    // The peak is reset here, so the VmHWM read after the loop covers the goods imports.
    resetPeak();
    for (int round = 0; round < rounds; ++round) {
        const bool first = round == 0;
        raw.add(timed([&] { rawGoods(dm, rows, texts); }), first);
        clear();
        // ok stays true only if every import in every round succeeded.
        fromXls.add(timed([&] { ok = DataImport::run(dm, u"sp"_s, xls).ok && ok; }), first);
        clear();
        fromXlsx.add(timed([&] { ok = DataImport::run(dm, u"sp"_s, xlsx).ok && ok; }), first);
        clear();
    }
    const long goodsPeak = Bench::statusKb("VmHWM");
    std::printf("10,000 goods, %d rounds (machine load %s)\n", rounds, loadAverage().constData());
    print("raw engine: prepared inserts, one transaction", raw, "");
    print("import from .xls", fromXls, "(target < 2000 ms)");
    print("import from .xlsx", fromXlsx, "(target < 3000 ms)");
    ratio(".xls/raw", fromXls, raw);
    ratio(".xlsx/raw", fromXlsx, raw);
    std::printf("  peak resident during the goods imports: %ld kB\n", goodsPeak);

    // 100,000 members against 100,000, half of the cards already there.
    {
        // Fills kh with cards 1000000 to 1099999 in one transaction. SQLITE_TRANSIENT is used
        // because bm and mc change every iteration.
        sqlite3 *db = Bench::handle(dm.connection);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO kh (bm, mc, zjf, yb) VALUES (?, ?, 0, '未知')", -1, &st, nullptr);
        for (int i = 0; i < members; ++i) {
            const QByteArray bm = QByteArray::number(1000000 + i), mc = QByteArray("会员") + bm;
            sqlite3_bind_text(st, 1, bm.constData(), int(bm.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, mc.constData(), int(mc.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Each member import round deletes rows added above khBase, so every round starts from the
    // same 100,000 inserted members.
    const qint64 khBase = dm.connection.scalar(u"SELECT max(id) FROM kh"_s).toLongLong();
    Stats memberImport;
    int added = 0;
    resetPeak();
    // At most three rounds are run, with the first counted as cold.
    for (int round = 0; round < std::min(rounds, 3); ++round) {
        memberImport.add(timed([&] {
                             const DataImport::Outcome o = DataImport::run(dm, u"kh"_s, membersFile);
                             ok = o.ok && ok;
                             // Only the last round's count is printed.
                             added = o.added;
                         }),
                         round == 0);
        dm.connection.exec(u"DELETE FROM kh WHERE id>"_s + QString::number(khBase));
    }
    std::printf("100,000 members against 100,000 (%d new)\n", added);
    print("import from .xlsx", memberImport, "(target < 10000 ms)");
    std::printf("  peak resident during the member imports: %ld kB; resident now %ld kB\n",
                Bench::statusKb("VmHWM"), Bench::statusKb("VmRSS"));
    if (!ok)
        std::printf("AN IMPORT FAILED\n");
    // The exit status is 1 if any import in either phase failed.
    return ok ? 0 : 1;
}
