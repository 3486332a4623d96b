// The counter's local copy against a server holding 200,000 goods and 100,000 members:
// the first copy (goal < 10 s), a refresh of 100 changed rows (goal < 200 ms), and the
// process's memory before and after (goal: within 10 MB); beside each, the bare engines
// (libpq and SQLCipher's C API) doing the same reads and writes in the same run.
//
//   sh scripts/pgtest.sh build/bin/bench_localcopy [goods] [members] [refreshes]
#include "BenchUtil.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/offline/LocalCopy.h"
#include "data/OfflineServer.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace {
// Converts a kilobyte count from Bench::statusKb to megabytes at 1024 KB each, so 10240 KB prints
// as 10.0 MB.
double mb(long kb) { return kb / 1024.0; }

// The same copy by hand: one snapshot, each table read through a cursor in batches,
// written by prepared inserts in one transaction; for a refresh the rows the snapshot
// given has not seen, and the removed ones.
struct BareCopy {
    // Opens and builds the SQLite file. The raw handle in db is taken from it, so owner must stay
    // alive for as long as db is used.
    Connection owner;
    PGconn *pg = nullptr;
    sqlite3 *db = nullptr;
    // Server snapshot text saved by the last copy. A refresh passes it as the parameter of its
    // change filter, so copy(false) depends on an earlier copy on the same object.
    QByteArray snapshot;

    // Connects to the server and creates the local file with the program's own key and schema
    // steps, so the bare side writes into the same tables and columns as LocalCopy.
    BareCopy(const QString &conninfo, const QString &path)
    {
        pg = PQconnectdb(conninfo.toUtf8().constData());
        // The file made as the program makes it (key, page size, the shop's tables).
        owner.open(path, LocalCopy::key(), true);
        for (const QString &sql : Schema::createStatements())
            owner.exec(sql);
        Schema::ensureColumns(owner);
        // Every later SQLite call in this struct goes through this raw handle, not through
        // Connection.
        db = Bench::handle(owner);
    }
    // Only the libpq connection is finished here; the SQLite handle came from owner.
    ~BareCopy() { PQfinish(pg); }

    void exec(const char *sql)
    {
        PGresult *r = PQexec(pg, sql);
        PQclear(r);
    }

    // Copies every listed table and returns the number of rows it inserted or deleted. With whole
    // set, each table is emptied and read in full. Otherwise only rows changed since the saved
    // snapshot are read, and the removals listed in offline_gone are applied.
    int copy(bool whole)
    {
        static const char *const tables[][2] = {
            {"sp", "txm, ppgg, dw, lb, xj, kcsl, kcjg, jfjs, ztbj"},
            {"kh", "bm, mc, xb, dj, zk, zjf, zxf, lxdh, lxdz, ztbj"},
            {"dj", "dj, zk"},
            {"yg", "xm, xb, zw, bm, dh"},
            {"danwei", "mczc, mcdy, lxr, dh, cz, dz, bz1, bz2, dybz1, dybz2, dybz3, dybz4, dy, qiezhi, qianxiang"},
            {"quanxian", "yh, qx"},
        };
        int rows = 0;
        // REPEATABLE READ fixes one snapshot for the whole transaction. Because
        // pg_current_snapshot() is the first query, the saved text describes exactly what every
        // cursor below reads.
        exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
        PGresult *s = PQexec(pg, "SELECT pg_current_snapshot()::text");
        const QByteArray now = PQgetvalue(s, 0, 0);
        PQclear(s);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Selects rows whose cx the earlier snapshot did not yet see as committed: at or above its
        // xmin and not visible in it. Rows committed before that snapshot are skipped.
        const QByteArray changed = " WHERE cx >= pg_snapshot_xmin($1::pg_snapshot) AND NOT pg_visible_in_snapshot(cx, $1::pg_snapshot)";
        for (const auto &t : tables) {
            const QByteArray columns = t[1];
            // Column count is the commas plus one for the listed columns, plus one for id. For
            // example, "dj, zk" has one comma, so n is 3: id, dj, zk.
            const int n = int(columns.count(',')) + 2;
            if (whole)
                sqlite3_exec(db, QByteArray("DELETE FROM ").append(t[0]).constData(), nullptr, nullptr, nullptr);
            const QByteArray sql = "DECLARE c NO SCROLL CURSOR FOR SELECT id, " + columns + " FROM " + t[0] + (whole ? QByteArray() : changed);
            const char *param = snapshot.constData();
            // A whole copy sends no parameters. A refresh sends one: the snapshot text that fills
            // both $1 uses in the filter.
            PQclear(PQexecParams(pg, sql.constData(), whole ? 0 : 1, nullptr, whole ? nullptr : &param, nullptr, nullptr, 0));
            // The server's id becomes SQLite's rowid. INSERT OR REPLACE then overwrites a changed
            // row in place during a refresh instead of adding a duplicate.
            QByteArray ins = "INSERT OR REPLACE INTO " + QByteArray(t[0]) + " (rowid, " + columns + ") VALUES (?";
            for (int i = 1; i < n; ++i)
                ins += ",?";
            ins += ")";
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, ins.constData(), -1, &st, nullptr);
            // Reads the cursor 2000 rows at a time, so a table never sits in client memory whole.
            // A table of 200,000 rows takes 100 full fetches and one empty one.
            for (;;) {
                PGresult *r = PQexec(pg, "FETCH 2000 FROM c");
                const int got = PQntuples(r);
                for (int row = 0; row < got; ++row) {
                    for (int col = 0; col < n; ++col) {
                        if (PQgetisnull(r, row, col)) {
                            sqlite3_bind_null(st, col + 1);
                            continue;
                        }
                        // Chooses the bind by the column's type OID: two OIDs are bound as 64-bit
                        // integers, two as doubles, and anything else as text. SQLITE_TRANSIENT
                        // makes SQLite copy the text, which matters because PQclear frees the
                        // result after the batch.
                        const Oid type = PQftype(r, col);
                        const char *v = PQgetvalue(r, row, col);
                        if (type == 20 || type == 23)
                            sqlite3_bind_int64(st, col + 1, std::strtoll(v, nullptr, 10));
                        else if (type == 1700 || type == 701)
                            sqlite3_bind_double(st, col + 1, std::strtod(v, nullptr));
                        else
                            sqlite3_bind_text(st, col + 1, v, PQgetlength(r, row, col), SQLITE_TRANSIENT);
                    }
                    sqlite3_step(st);
                    // Reset keeps the old bindings, but every column is bound again for each row,
                    // so no value carries over.
                    sqlite3_reset(st);
                    ++rows;
                }
                PQclear(r);
                // A short batch means the cursor is exhausted. An exact multiple of 2000 ends only
                // on the following empty fetch.
                if (got < 2000)
                    break;
            }
            sqlite3_finalize(st);
            exec("CLOSE c");
        }
        if (!whole) {
            const char *param = snapshot.constData();
            PGresult *r = PQexecParams(pg, "SELECT tbl, rid FROM offline_gone WHERE cx >= pg_snapshot_xmin($1::pg_snapshot)"
                                           " AND NOT pg_visible_in_snapshot(cx, $1::pg_snapshot)",
                                       1, nullptr, &param, nullptr, nullptr, 0);
            for (int row = 0; row < PQntuples(r); ++row) {
                // Deletes by rowid, which equals the server id given at insert. Each removal
                // counts toward the returned rows.
                const QByteArray del = QByteArray("DELETE FROM ") + PQgetvalue(r, row, 0) + " WHERE rowid=" + PQgetvalue(r, row, 1);
                sqlite3_exec(db, del.constData(), nullptr, nullptr, nullptr);
                ++rows;
            }
            PQclear(r);
        }
        // The local commit comes before the server commit. The snapshot advances only after both,
        // so the next refresh filters against this copy.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        exec("COMMIT");
        snapshot = now;
        return rows;
    }
};

// 50 goods and 50 members changed on the server (a sale's stock and points).
void change100(Connection &server, int round)
{
    // With ids 1 to 200,000, id % 4000 = r matches 50 goods, and with 100,000 members id % 2000 =
    // r matches 50 members. Other sizes change these counts.
    server.exec(u"UPDATE sp SET kcsl=kcsl-1 WHERE id % 4000 = ?"_s, {round % 4000});
    server.exec(u"UPDATE kh SET zjf=zjf+1 WHERE id % 2000 = ?"_s, {round % 2000});
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The admin connection string comes from the environment. Without it the run stops with exit
    // code 1.
    const QString admin = qEnvironmentVariable("ORDAVIN_TEST_PG");
    if (admin.isEmpty()) {
        std::printf("no server: run as  sh scripts/pgtest.sh build/bin/bench_localcopy\n");
        return 1;
    }
    const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int members = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int refreshes = argc > 3 ? std::atoi(argv[3]) : 21;
    // The process id keeps the database name apart from other runs. It is dropped at the end.
    const QString dbName = u"odv_localcopy_%1"_s.arg(QCoreApplication::applicationPid());
    {
        Connection c;
        c.open(u"server:"_s + admin, {});
        c.exec(u"CREATE DATABASE "_s + dbName);
    }
    const QString conninfo = admin + u" dbname="_s + dbName;
    Schema::createServerDatabase(conninfo);
    OfflineServer::prepare(conninfo);
    Connection server;
    server.open(u"server:"_s + conninfo, {});
    server.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,jfjs,ztbj) SELECT 6900000000000 + g, "
                u"'纯棉提花四件套 ' || g || ' 号', '套', '床品', 100 + g % 50, 199.9 + g % 100, 1000 + g % 37, "
                u"100 + g % 50, (1000 + g % 37) * (100 + g % 50), 0.1, CASE WHEN g % 3 = 0 THEN '不打折' ELSE '打折' END "
                u"FROM generate_series(1, ?) g"_s,
                {goods});
    server.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,lxdh,lxdz,ztbj) SELECT 80000000 + g, '会员' || g, '女', "
                u"'金卡', 0.9, g % 1000, g % 5000, '1390000' || g, '城南路 ' || g || ' 号', '可用' "
                u"FROM generate_series(1, ?) g"_s,
                {members});
    server.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9),('银卡',0.95)"_s);
    server.exec(u"INSERT INTO yg (xm,xb) SELECT '员工' || g, '男' FROM generate_series(1, 20) g"_s);
    // Fresh statistics and a vacuumed table before any timing, so the first copy does not also pay
    // for them.
    server.exec(u"VACUUM (ANALYZE)"_s);
    std::printf("%d goods, %d members on the server\n", goods, members);

    QTemporaryDir dir;
    // Resident size before any copy, the baseline for the 10 MB growth goal.
    const long before = Bench::statusKb("VmRSS");
    std::printf("-- first copy (a new file each run; the first run is cold)\n");
    std::vector<double> first, bareFirst;
    // Each run writes a new file, so each refresh is a whole copy. The f.whole printout shows
    // this.
    for (int run = 0; run < 3; ++run) {
        LocalCopy copy(dir.filePath(u"copy%1.mdb"_s.arg(run)), conninfo);
        QElapsedTimer t;
        t.start();
        const LocalCopy::Figures f = copy.refresh();
        first.push_back(t.nsecsElapsed() / 1e6);
        std::printf("   %d rows, whole %d, of which indexes %lld ms\n", f.rows, int(f.whole), f.indexMs);
    }
    // The counter's steady state: the keeper's copy open, the first copy done.
    LocalCopy copy(dir.filePath(u"copy0.mdb"_s), conninfo);
    // Refresh on run 0's file, leaving the module in the state the counter keeps.
    copy.refresh();
    // Both memory readings are taken before any bare copy, so the growth belongs to the module
    // alone.
    const long afterFirst = Bench::statusKb("VmRSS");
    const long peakAfterModule = Bench::statusKb("VmHWM");
    // Three bare whole copies into new files. Index building is inside the timing to match the
    // module's figure.
    for (int run = 0; run < 3; ++run) {
        BareCopy bare(conninfo, dir.filePath(u"bare%1.mdb"_s.arg(run)));
        QElapsedTimer t;
        t.start();
        bare.copy(true);
        // The same indexes the program's copy makes after its rows.
        Schema::ensureIndexes(bare.owner);
        bareFirst.push_back(t.nsecsElapsed() / 1e6);
    }
    Bench::reportRuns("first copy, the module", first, "goal < 10000 ms");
    Bench::reportRuns("first copy, bare libpq + SQLCipher", bareFirst, "");
    // Warm medians leave out the first, cold, run of each list. Here that is runs 1 and 2.
    std::printf("   ratio (warm medians) %.2f x\n",
                Bench::median({first.begin() + 1, first.end()}) / Bench::median({bareFirst.begin() + 1, bareFirst.end()}));

    std::printf("-- refresh of 100 changed rows (50 goods, 50 members), %d runs; the first is cold\n", refreshes);
    // The bare refresh needs its own file and a first whole copy so that it has a snapshot to
    // compare against.
    BareCopy bare(conninfo, dir.filePath(u"bare-refresh.mdb"_s));
    bare.copy(true);
    Schema::ensureIndexes(bare.owner);
    copy.refresh();   // catches up
    std::vector<double> refresh, bareRefresh, idle;
    int rowsSeen = 0;
    // Each round changes about 100 rows. It then times the module's refresh and the bare refresh
    // over the same changes, then a second module refresh with nothing new, which is recorded as
    // idle.
    for (int run = 0; run < refreshes; ++run) {
        change100(server, run);
        QElapsedTimer t;
        t.start();
        rowsSeen = copy.refresh().rows;
        refresh.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bare.copy(false);
        bareRefresh.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        copy.refresh();
        idle.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("   rows seen by the last refresh: %d\n", rowsSeen);
    Bench::reportRuns("refresh of 100 changed rows, the module", refresh, "goal < 200 ms");
    Bench::reportRuns("refresh of 100 changed rows, bare libpq + SQLCipher", bareRefresh, "");
    std::printf("   ratio (warm medians) %.2f x\n",
                Bench::median({refresh.begin() + 1, refresh.end()}) / Bench::median({bareRefresh.begin() + 1, bareRefresh.end()}));
    Bench::reportRuns("refresh with nothing changed, the module", idle, "");
    const long after = Bench::statusKb("VmRSS");
    std::printf("-- memory of the whole process (RSS)\n");
    // Growth is afterFirst minus before, both in KB, shown in MB.
    std::printf("   before any copy %.1f MB; after the module's first copies, its copy open %.1f MB "
                "(growth %.1f MB, goal within 10 MB); peak so far %.1f MB\n",
                mb(before), mb(afterFirst), mb(afterFirst - before), mb(peakAfterModule));
    std::printf("   after the bare copies and %d refreshes of each %.1f MB (the bare side's pages included); "
                "peak %.1f MB\n",
                refreshes, mb(after), mb(Bench::statusKb("VmHWM")));
    // Both connections are closed before the drop. WITH (FORCE) ends any session still attached to
    // the database.
    copy.close();
    server.close();
    {
        Connection c;
        c.open(u"server:"_s + admin, {});
        c.exec(u"DROP DATABASE "_s + dbName + u" WITH (FORCE)"_s);
    }
    return 0;
}
