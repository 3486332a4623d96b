// The shared dataset against the bare engine (its C API, the values ready before the
// clock): opening and reading 100,000 goods, and appending 10,000 goods, alternating in
// the same run on the same file. Medians of 9 rounds, the worst, and the cold first one.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The goods count comes from the first argument and defaults to 100,000; text that is not a
    // number gives 0.
    const int goods = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    sizes.goods = goods;
    // The member table is kept at 10 rows, since only sp is read and written below.
    sizes.members = 10;
    SampleData::createFile(path, sizes);
    DataModule dm(path);
    std::printf("%d goods\n", goods);

    // The bare engine: step the statement and read every field through its C API.
    sqlite3 *db = Bench::handle(dm.connection);
    // Every value read feeds this sum, so no read can be left out. The exit status at the end
    // depends on it being positive.
    long checksum = 0;
    auto bareRead = [&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM sp", -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                // An integer adds its low bit, a float adds 1 if it is positive, and text adds its
                // first byte plus its length. For example, "abc" adds 97 + 3 = 100. NULL values
                // fall to the default and add nothing.
                case SQLITE_INTEGER: checksum += sqlite3_column_int64(st, c) & 1; break;
                case SQLITE_FLOAT: checksum += sqlite3_column_double(st, c) > 0; break;
                case SQLITE_TEXT: checksum += sqlite3_column_text(st, c)[0] + sqlite3_column_bytes(st, c); break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
    };
    auto datasetRead = [&] {
        Dataset *q = dm.goods;
        // Each call opens the query again, so the timing covers the open as well as the walk over
        // every row.
        q->reopen(u"SELECT * FROM sp"_s);
        int n = q->fieldCount();
        for (q->first(); !q->eof(); q->next())
            for (int c = 0; c < n; ++c)
                checksum += q->value(c).isNull() ? 0 : 1;
    };
    // Alternate the two, so neither gains from a warmer cache; the first round is cold.
    std::vector<double> raw, viaDataset;
    double held = 0;
    // Each round runs both sides once. The first round is the cold figure, and all nine give the
    // median and the worst.
    for (int round = 0; round < 9; ++round) {
        raw.push_back(Bench::bestOf(1, bareRead));
        // The dataset is closed before the memory reading, so the difference taken after the read
        // is what the reopened dataset holds.
        dm.goods->close();
        const double before = Bench::rssMb();
        viaDataset.push_back(Bench::bestOf(1, datasetRead));
        // This is overwritten every round, so the report shows the growth from the last round
        // only.
        held = Bench::rssMb() - before;
    }
    Bench::reportRuns("bare engine: step SELECT * FROM sp, read every field", raw);
    Bench::reportRuns("dataset: open SELECT * FROM sp, read every field", viaDataset);
    // There are three ratios: of the medians, of the worsts, and of the first rounds. For example,
    // a dataset median of 40 ms over a bare median of 25 ms prints 1.60.
    std::printf("  ratio dataset/bare: median %.2f, worst %.2f, cold %.2f (target <= 2.0)\n",
                Bench::median(viaDataset) / Bench::median(raw), Bench::worst(viaDataset) / Bench::worst(raw),
                viaDataset.front() / raw.front());
    std::printf("  the open %d-row dataset holds %.1f MB; process memory %.1f MB resident, peak %.1f MB "
                "(target < 100 MB)\n",
                dm.goods->recordCount(), held, Bench::rssMb(), Bench::peakRssMb());
    dm.goods->close();

    // Appends: 10,000 goods of 15 fields.
    const int appends = 10000;
    // Builds the 15 values of row i in the order of names. The barcode is "69" followed by
    // 900000000 + i, so i = 7 gives "69900000007".
    auto fields = [](int i) {
        return QVariantList{u"69%1"_s.arg(900000000 + i), u"测试商品 %1"_s.arg(i), u"件"_s, u"床单"_s,
                            QVariant::fromValue(Decimal(12)), QVariant::fromValue(Decimal(20)),
                            QVariant::fromValue(Decimal(3)), QVariant::fromValue(Decimal(12)),
                            QVariant::fromValue(Decimal(36)), QVariant::fromValue(Decimal(1)),
                            QVariant::fromValue(Decimal()), QVariant::fromValue(Decimal::fromString(u"0.1"_s)),
                            u"描述"_s, QString(), u"打折"_s};
    };
    // Must follow the same order as fields() and as the column list of the bare INSERT.
    const QStringList names = {u"txm"_s, u"ppgg"_s, u"dw"_s, u"lb"_s, u"jj"_s, u"xj"_s, u"kcsl"_s, u"kcjg"_s,
                               u"kcje"_s, u"slt"_s, u"jet"_s, u"jfjs"_s, u"ms"_s, u"bz"_s, u"ztbj"_s};
    // The values of every row, ready before the clock: as the engine takes them for the
    // bare side, as the program's values for the dataset.
    std::vector<QVariantList> values;
    // One value converted before the clock starts: either UTF-8 bytes or a double. The flag picks
    // the bind call.
    struct Bare {
        bool text;
        QByteArray utf8;
        double number;
    };
    std::vector<std::vector<Bare>> bare;
    values.reserve(appends);
    for (int i = 0; i < appends; ++i) {
        values.push_back(fields(i));
        std::vector<Bare> b;
        for (const QVariant &v : values.back()) {
            // Only QString values count as text, and that includes the null QString, which is
            // bound as zero-length text. Every other value is read as a Decimal and turned into a
            // double.
            const bool text = v.typeId() == QMetaType::QString;
            b.push_back({text, text ? v.toString().toUtf8() : QByteArray(), text ? 0 : v.value<Decimal>().toDouble()});
        }
        bare.push_back(std::move(b));
    }
    auto rawWork = [&] {
        // Takes the write lock at once. All 10,000 inserts share this one transaction, which
        // matches the single Transaction on the dataset side.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,slt,jet,jfjs,ms,bz,ztbj) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < appends; ++i) {
            const std::vector<Bare> &row = bare[size_t(i)];
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c].text)
                    sqlite3_bind_text(st, int(c) + 1, row[c].utf8.constData(), int(row[c].utf8.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_double(st, int(c) + 1, row[c].number);
            }
            sqlite3_step(st);
            // The reset lets the same prepared statement run for the next row. Every column is
            // bound again before each step.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    Dataset *q = dm.goods;
    // A condition that matches no row opens an empty dataset with the columns of sp, so the
    // appends start without loading the table.
    q->reopen(u"select * from sp where 1=0"_s);
    auto datasetWork = [&] {
        // Every post below runs inside this transaction, and the commit makes them one write.
        Transaction tx(dm.connection);
        for (int i = 0; i < appends; ++i) {
            const QVariantList &v = values[size_t(i)];
            q->append();
            for (int c = 0; c < v.size(); ++c)
                q->setField(names[c], v[c]);
            q->post();
        }
        tx.commit();
    };
    // Alternate the two so that neither gains from a smaller table or a warmer cache.
    std::vector<double> rawInsert, dsInsert;
    // Each round adds 20,000 rows, 180,000 over the nine rounds. Alternating the two spreads the
    // table's growth over both sides.
    for (int round = 0; round < 9; ++round) {
        rawInsert.push_back(Bench::bestOf(1, rawWork));
        dsInsert.push_back(Bench::bestOf(1, datasetWork));
    }
    Bench::reportRuns("bare engine: 10,000 prepared inserts in one transaction", rawInsert);
    Bench::reportRuns("dataset: 10,000 append/setField/post in one transaction", dsInsert);
    std::printf("  ratio dataset/bare: median %.2f, worst %.2f, cold %.2f (target <= 1.5)\n",
                Bench::median(dsInsert) / Bench::median(rawInsert), Bench::worst(dsInsert) / Bench::worst(rawInsert),
                dsInsert.front() / rawInsert.front());
    std::printf("process memory: %.1f MB resident, peak %.1f MB\n", Bench::rssMb(), Bench::peakRssMb());
    // Returns exit status 1 if no value ever added to the checksum.
    return checksum > 0 ? 0 : 1;
}
