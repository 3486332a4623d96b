// The shared dataset against the raw engine: opening and reading 100,000 goods, and
// appending 10,000 goods, in the same run on the same file.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/TDM1.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    sizes.goods = goods;
    sizes.members = 10;
    SampleData::createFile(path, sizes);
    TDM1 dm(path);
    std::printf("%d goods\n", goods);

    // Raw stepping: every field of every row read into the program's values.
    long checksum = 0;
    double raw = Bench::bestOf(3, [&] {
        sqlite3_stmt *st = dm.ADOC1.prepare(u"SELECT * FROM sp"_s);
        int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
                checksum += Connection::columnValue(st, c).isNull() ? 0 : 1;
        sqlite3_finalize(st);
    });
    long before = Bench::statusKb("VmRSS");
    double viaDataset = Bench::bestOf(3, [&] {
        Dataset *q = dm.AQsp1;
        q->reopen(u"SELECT * FROM sp"_s);
        int n = q->fieldCount();
        for (q->first(); !q->eof(); q->next())
            for (int c = 0; c < n; ++c)
                checksum += q->value(c).isNull() ? 0 : 1;
    });
    long held = Bench::statusKb("VmRSS") - before;
    Bench::report("raw: step SELECT * FROM sp, read every field", raw);
    Bench::report("dataset: open SELECT * FROM sp, read every field", viaDataset, "");
    std::printf("  ratio dataset/raw: %.2f (target <= 2.0)\n", viaDataset / raw);
    std::printf("  memory held by the open %d-row dataset: %.1f MB (target < 100 MB); peak RSS %.1f MB\n",
                dm.AQsp1->recordCount(), held / 1024.0, Bench::statusKb("VmHWM") / 1024.0);

    // Appends: 10,000 goods of 15 fields.
    const int appends = 10000;
    auto fields = [](int i) {
        return QVariantList{u"69%1"_s.arg(900000000 + i), u"测试商品 %1"_s.arg(i), u"件"_s, u"床单"_s,
                            QVariant::fromValue(Decimal(12)), QVariant::fromValue(Decimal(20)),
                            QVariant::fromValue(Decimal(3)), QVariant::fromValue(Decimal(12)),
                            QVariant::fromValue(Decimal(36)), QVariant::fromValue(Decimal(1)),
                            QVariant::fromValue(Decimal()), QVariant::fromValue(Decimal::fromString(u"0.1"_s)),
                            u"描述"_s, QString(), u"打折"_s};
    };
    const QStringList names = {u"txm"_s, u"ppgg"_s, u"dw"_s, u"lb"_s, u"jj"_s, u"xj"_s, u"kcsl"_s, u"kcjg"_s,
                               u"kcje"_s, u"slt"_s, u"jet"_s, u"jfjs"_s, u"ms"_s, u"bz"_s, u"ztbj"_s};
    auto rawWork = [&] {
        Transaction tx(dm.ADOC1);
        sqlite3_stmt *st = dm.ADOC1.prepare(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,slt,jet,jfjs,ms,bz,ztbj) "
                                            u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        for (int i = 0; i < appends; ++i) {
            const QVariantList v = fields(i);
            for (int c = 0; c < v.size(); ++c)
                Connection::bindValue(st, c + 1, v[c]);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
    };
    Dataset *q = dm.AQsp1;
    q->reopen(u"select * from sp where 1=0"_s);
    auto datasetWork = [&] {
        Transaction tx(dm.ADOC1);
        for (int i = 0; i < appends; ++i) {
            const QVariantList v = fields(i);
            q->append();
            for (int c = 0; c < v.size(); ++c)
                q->setField(names[c], v[c]);
            q->post();
        }
        tx.commit();
    };
    // Alternate the two so that neither gains from a smaller table or a warmer cache.
    double rawInsert = 1e300, dsInsert = 1e300;
    for (int round = 0; round < 5; ++round) {
        rawInsert = std::min(rawInsert, Bench::bestOf(1, rawWork));
        dsInsert = std::min(dsInsert, Bench::bestOf(1, datasetWork));
    }
    Bench::report("raw: 10,000 prepared inserts in one transaction", rawInsert);
    Bench::report("dataset: 10,000 append/setField/post in one transaction", dsInsert);
    std::printf("  ratio dataset/raw: %.2f (target <= 1.5)\n", dsInsert / rawInsert);
    return checksum > 0 ? 0 : 1;
}
