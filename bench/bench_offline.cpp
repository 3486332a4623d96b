// A bill saved offline (the journal's transaction, written through to the disk before the
// receipt prints; goal < 20 ms) beside SQLCipher's C API doing the same writes, and the
// sending of the journal to the server through the fault proxy adding 1 ms each way (a
// shop's network), each bill applied by the counter's checkout posting.
//
//   sh scripts/pgtest.sh build/bin/bench_offline [bills] [delay-ms]
#include "BenchProxy.h"
#include "BenchUtil.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "data/offline/Journal.h"
#include "data/offline/JournalSender.h"
#include "data/OfflineServer.h"
#include "sales/logic/SalesBill.h"
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// Builds a three-line bill priced through SalesBill's own functions. Barcodes cycle through 6901
// to 6905 by (i + l) % 5: bill 3 gets 6904, 6905 and 6901. Quantities are 1, 2 and 3, so hjsl is
// 6.
OfflineBill billOf(int i, const QDate &day)
{
    OfflineBill b;
    b.kdrq = b.rq = day;
    b.zhidan = u"系统管理员"_s;
    b.jsr = u"王五"_s;
    b.hybm = u"8001"_s;
    b.hymc = u"张三"_s;
    for (int l = 0; l < 3; ++l) {
        OfflineLine line;
        line.txm = QString::number(6901 + (i + l) % 5);
        line.ppgg = u"纯棉提花四件套 "_s + line.txm;
        line.dw = u"套"_s;
        line.zkbj = u"打折"_s;
        line.sl = Decimal(1 + l);
        line.yjg = Decimal::fromString(u"199.9"_s);
        line.zk = Decimal::fromString(u"0.9"_s);
        line.jg = SalesBill::unitPrice(line.yjg, line.zk, line.zkbj);
        line.je = SalesBill::lineAmount(line.sl, line.jg);
        line.jfjs = Decimal::fromString(u"0.1"_s);
        line.bcjf = SalesBill::linePoints(line.je, line.jfjs, u"金卡"_s);
        line.cbjg = Decimal(100);
        // Cost is 100 per unit times the quantity, and the margin is the line amount minus that
        // cost.
        line.cbje = line.cbjg * line.sl;
        line.maoli = line.je - line.cbje;
        b.bcjf = b.bcjf + line.bcjf;
        b.hjsl = b.hjsl + line.sl;
        b.hjje = b.hjje + line.je;
        b.lines.push_back(line);
    }
    // Due and paid both equal the summed line amounts, so no change is given.
    b.due = b.paid = b.hjje;
    return b;
}

// The journal's writes by hand: the number taken from the block, the header and its
// lines, one transaction, written through.
struct BareJournal {
    // Raw handle of a Journal's connection. The four statements are prepared once and reused for
    // every bill.
    sqlite3 *db;
    sqlite3_stmt *block, *take, *head, *line;
    explicit BareJournal(Connection &c) : db(Bench::handle(c))
    {
        // Each commit is synced to disk before returning, matching the journal's write-through of
        // a bill.
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // Finds the day's block with the lowest next number still at or below last. Its next value
        // becomes the bill's number.
        block = Bench::prepare(c, u"SELECT first, next FROM jblock WHERE day=? AND next<=last ORDER BY next LIMIT 1"_s);
        take = Bench::prepare(c, u"UPDATE jblock SET next=next+1 WHERE day=? AND first=?"_s);
        head = Bench::prepare(c, u"INSERT INTO jbill (ikey, dh, kdrq, rq, zhidan, jsr, hybm, hymc, bz, bcjf, hjsl, hjje, due, paid, made)"
                                 u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        line = Bench::prepare(c, u"INSERT INTO jline (seq, n, txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli)"
                                 u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    }
    // Finalizes all four prepared statements.
    ~BareJournal()
    {
        for (sqlite3_stmt *st : {block, take, head, line})
            sqlite3_finalize(st);
    }
    // Values ready before the clock: texts as UTF-8, amounts as doubles.
    struct Ready {
        QByteArray day, key, made;
        std::vector<QByteArray> texts;   // zhidan, jsr, hybm, hymc, bz
        double head[5];
        struct Line {
            QByteArray txm, ppgg, dw, zkbj;
            double v[10];
        };
        std::vector<Line> lines;
    };
    // Converts a bill to UTF-8 texts and doubles before any timing, so record measures only
    // binding and writing. Key i gives "bare-i", which keeps keys distinct within a run.
    static Ready ready(const OfflineBill &b, int i)
    {
        Ready r;
        r.day = b.kdrq.toString(u"yyyy-MM-dd"_s).toUtf8();
        r.key = QByteArray("bare-") + QByteArray::number(i);
        r.made = "2026-12-14T01:00:00";
        r.texts = {b.zhidan.toUtf8(), b.jsr.toUtf8(), b.hybm.toUtf8(), b.hymc.toUtf8(), b.bz.toUtf8()};
        const Decimal h[5] = {b.bcjf, b.hjsl, b.hjje, b.due, b.paid};
        for (int k = 0; k < 5; ++k)
            r.head[k] = h[k].toDouble();
        for (const OfflineLine &l : b.lines) {
            Ready::Line x{l.txm.toUtf8(), l.ppgg.toUtf8(), l.dw.toUtf8(), l.zkbj.toUtf8(), {}};
            const Decimal v[10] = {l.sl, l.yjg, l.zk, l.jg, l.je, l.jfjs, l.bcjf, l.cbjg, l.cbje, l.maoli};
            for (int k = 0; k < 10; ++k)
                x.v[k] = v[k].toDouble();
            r.lines.push_back(x);
        }
        return r;
    }
    void record(const Ready &r)
    {
        // SQLITE_STATIC binds without copying, so the Ready passed in must outlive each step. It
        // does, since record steps before returning.
        auto text = [](sqlite3_stmt *st, int i, const QByteArray &v) { sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_STATIC); };
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        text(block, 1, r.day);
        sqlite3_step(block);
        // first identifies the block row and next is the number used. The UPDATE below then
        // advances that block's next by one.
        const qint64 first = sqlite3_column_int64(block, 0), next = sqlite3_column_int64(block, 1);
        sqlite3_reset(block);
        text(take, 1, r.day);
        sqlite3_bind_int64(take, 2, first);
        sqlite3_step(take);
        sqlite3_reset(take);
        // The bill number is XS, then the day's digits without dashes, then next padded to four
        // digits. For day text YYYY-MM-DD and next 7, the result is XS followed by YYYYMMDD0007.
        const QByteArray dh = "XS" + r.day.left(4) + r.day.mid(5, 2) + r.day.mid(8, 2) + QByteArray::number(next).rightJustified(4, '0');
        text(head, 1, r.key);
        text(head, 2, dh);
        text(head, 3, r.day);
        text(head, 4, r.day);
        for (int k = 0; k < 5; ++k)
            text(head, 5 + k, r.texts[size_t(k)]);
        for (int k = 0; k < 5; ++k)
            sqlite3_bind_double(head, 10 + k, r.head[k]);
        text(head, 15, r.made);
        sqlite3_step(head);
        sqlite3_reset(head);
        // The header's rowid. Each line stores it as seq, with n counting 1, 2, 3.
        const qint64 seq = sqlite3_last_insert_rowid(db);
        int n = 0;
        for (const Ready::Line &l : r.lines) {
            sqlite3_bind_int64(line, 1, seq);
            sqlite3_bind_int64(line, 2, ++n);
            text(line, 3, l.txm);
            text(line, 4, l.ppgg);
            text(line, 5, l.dw);
            text(line, 6, l.zkbj);
            for (int k = 0; k < 10; ++k)
                sqlite3_bind_double(line, 7 + k, l.v[k]);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        // Header, lines and the number taken all commit in one synced transaction.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// The sending's apply step through the counter's checkout posting, as the tests have it.
JournalSender::Apply checkoutApply(DataModule &dm)
{
    // Captures dm by reference, so dm must outlive the returned function. The lines go into xsglc
    // under the bill's number first, then checkout posts the header.
    return [&dm](Connection &c, const OfflineBill &b) {
        Statement line(c, u"INSERT INTO xsglc (dh,bj,txm,ppgg,dw,zkbj,sl,yjg,zk,jg,je,jfjs,bcjf,cbjg,cbje,maoli)"
                          u" VALUES (?,'dz',?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        for (const OfflineLine &l : b.lines)
            line.bind(1, b.dh).bind(2, l.txm).bind(3, l.ppgg).bind(4, l.dw).bind(5, l.zkbj).bind(6, l.sl)
                .bind(7, l.yjg).bind(8, l.zk).bind(9, l.jg).bind(10, l.je).bind(11, l.jfjs).bind(12, l.bcjf)
                .bind(13, l.cbjg).bind(14, l.cbje).bind(15, l.maoli).run();
        SalesBill::Header h;
        h.dh = b.dh;
        h.rq = b.rq;
        h.zhidan = b.zhidan;
        h.jsr = b.jsr;
        h.hybm = b.hybm;
        h.hymc = b.hymc;
        h.bcjf = b.bcjf;
        h.hjsl = b.hjsl;
        h.hjje = b.hjje;
        // Checkout returns the number it posted. Any other number than the bill's throws DbError,
        // so the sender sees the apply fail.
        if (SalesBill::checkout(dm, SalesBill::Mode::New, h, b.due, b.paid, b.kdrq) != b.dh)
            throw DbError(u"单号 %1 已被占用"_s.arg(b.dh));
    };
}
} // namespace

int main(int argc, char **argv)
{
    // Always offscreen, since the checkout posting runs inside a QApplication with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString admin = qEnvironmentVariable("ORDAVIN_TEST_PG");
    if (admin.isEmpty()) {
        std::printf("no server: run as  sh scripts/pgtest.sh build/bin/bench_offline\n");
        return 1;
    }
    const int bills = argc > 1 ? std::atoi(argv[1]) : 200;
    // The proxy's delay each way in milliseconds (a shop's network: 1).
    const int delay = argc > 2 ? std::atoi(argv[2]) : 1;
    const QDate today = QDate::currentDate();
    QTemporaryDir dir;
    const double before = Bench::rssMb();

    // -- saving offline
    std::vector<OfflineBill> made;
    // Every bill is built before the clock starts.
    for (int i = 0; i < bills; ++i)
        made.push_back(billOf(i, today));
    std::vector<double> saving, bare;
    {
        Journal journal(dir.filePath(u"bills.journal"_s));
        // Gives the journal a block of numbers 1 to 9999 for today, starting at 1, so record can
        // number each bill.
        journal.connection().exec(u"INSERT INTO jblock (day, first, last, next) VALUES (?, 1, 9999, 1)"_s,
                                  {today.toString(u"yyyy-MM-dd"_s)});
        for (const OfflineBill &b : made) {
            QElapsedTimer t;
            t.start();
            journal.record(b);
            saving.push_back(t.nsecsElapsed() / 1e6);
        }
        // A second journal file with the same schema and block. The bare writes go into its tables
        // through the same connection.
        Journal other(dir.filePath(u"bare.journal"_s));
        other.connection().exec(u"INSERT INTO jblock (day, first, last, next) VALUES (?, 1, 9999, 1)"_s,
                                {today.toString(u"yyyy-MM-dd"_s)});
        BareJournal by(other.connection());
        std::vector<BareJournal::Ready> ready;
        for (int i = 0; i < bills; ++i)
            ready.push_back(BareJournal::ready(made[size_t(i)], i));
        for (const auto &r : ready) {
            QElapsedTimer t;
            t.start();
            by.record(r);
            bare.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("-- a bill saved offline (3 lines, written through to the disk), %d bills; the first is cold\n", bills);
    Bench::reportRuns("offline checkout, the journal", saving, "goal < 20 ms");
    Bench::reportRuns("offline checkout, bare SQLCipher", bare, "");
    std::printf("   ratio (warm medians) %.2f x\n",
                Bench::median({saving.begin() + 1, saving.end()}) / Bench::median({bare.begin() + 1, bare.end()}));

    // -- sending through the proxy, 1 ms each way
    const QString dbName = u"odv_offline_%1"_s.arg(QCoreApplication::applicationPid());
    {
        Connection c;
        c.open(u"server:"_s + admin, {});
        c.exec(u"CREATE DATABASE "_s + dbName);
    }
    const QString conninfo = admin + u" dbname="_s + dbName;
    Schema::createServerDatabase(conninfo);
    OfflineServer::prepare(conninfo);
    {
        Connection c;
        c.open(u"server:"_s + conninfo, {});
        // Five goods whose barcodes match billOf's 6901 to 6905, with large stock, and member
        // 8001, the bill's hybm.
        for (int g = 0; g < 5; ++g)
            c.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,jfjs,ztbj) VALUES (?,?,'套','床品',100,199.9,100000,100,10000000,0.1,'打折')"_s,
                   {QString::number(6901 + g), u"纯棉提花四件套 "_s + QString::number(6901 + g)});
        c.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,ztbj) VALUES ('8001','张三','男','金卡',0.9,0,0,'可用')"_s);
    }
    BenchProxy proxy(conninfo);
    // The proxy is told to delay each way. Its reply is printed on the header line.
    std::printf("-- sending %d bills through the proxy, %d ms each way (%s)\n", bills, delay,
                qPrintable(proxy.command(u"delay %1 %1"_s.arg(delay))));
    const QString through = proxy.through();
    std::vector<double> perBill;
    {
        // Posting runs through the proxy. Reopening bills.journal finds the bills recorded above
        // still waiting.
        DataModule dm(u"server:"_s + through);
        Journal journal(dir.filePath(u"bills.journal"_s));
        // The journal's numbers as if claimed online (the block above), put on the server too.
        dm.connection.exec(u"INSERT INTO offline_blocks (day, first, last, counter) VALUES (?, 1, 9999, 'bench')"_s,
                           {today.toString(u"yyyy-MM-dd"_s)});
        // Each bill's time: from one bill's apply to the next (the key, the posting, the
        // commit, the journal's mark), the last to the end of the sending.
        const JournalSender::Apply inner = checkoutApply(dm);
        QElapsedTimer clock;
        std::vector<qint64> starts;
        // Records the time each apply starts, then runs the real posting.
        const JournalSender::Apply timed = [&](Connection &c, const OfflineBill &b) {
            starts.push_back(clock.nsecsElapsed());
            inner(c, b);
        };
        clock.start();
        const JournalSender::Result r = JournalSender::sendWaiting(journal, dm.connection, u"bench"_s, timed);
        const qint64 end = clock.nsecsElapsed();
        // A bill's time runs from its start to the next bill's start; the last one runs to the
        // end. For example, starts at 0, 12 and 25 ms with the end at 40 give 12, 13 and 15 ms.
        for (size_t i = 0; i < starts.size(); ++i)
            perBill.push_back(((i + 1 < starts.size() ? starts[i + 1] : end) - starts[i]) / 1e6);
        std::printf("   %d sent, %d refused, %.0f ms in all, %.1f bills/s\n", r.sent, r.refused, end / 1e6,
                    r.sent / (end / 1e9));
        std::printf("   sent %d bills, %d waiting\n", int(journal.bills(OfflineBill::State::Sent).size()), journal.waitingCount());
    }
    Bench::reportRuns("sending, per bill", perBill, "");
    // The sending's own share: the same bills again under new keys in a journal of their
    // own, the apply step doing nothing (the key, the transaction, the journal's mark).
    std::vector<double> ownShare;
    {
        Connection server;
        server.open(u"server:"_s + through, {});
        // A new journal whose block is seven days ahead, with up to 100 bills moved to that day,
        // so their day and keys differ from the bills already sent.
        Journal journal(dir.filePath(u"keys.journal"_s));
        journal.connection().exec(u"INSERT INTO jblock (day, first, last, next) VALUES (?, 1, 9999, 1)"_s,
                                  {today.addDays(7).toString(u"yyyy-MM-dd"_s)});
        for (int i = 0; i < std::min(bills, 100); ++i) {
            OfflineBill b = made[size_t(i)];
            b.kdrq = today.addDays(7);
            journal.record(b);
        }
        QElapsedTimer clock;
        std::vector<qint64> starts;
        clock.start();
        // The apply only stamps the time, so the figures are the sender's own cost per bill.
        JournalSender::sendWaiting(journal, server, u"bench"_s,
                                   [&](Connection &, const OfflineBill &) { starts.push_back(clock.nsecsElapsed()); });
        const qint64 end = clock.nsecsElapsed();
        for (size_t i = 0; i < starts.size(); ++i)
            ownShare.push_back(((i + 1 < starts.size() ? starts[i + 1] : end) - starts[i]) / 1e6);
    }
    Bench::reportRuns("sending, per bill, the apply step doing nothing", ownShare, "");
    std::printf("-- memory of the whole process: before %.1f MB, now %.1f MB, peak %.1f MB\n", before, Bench::rssMb(),
                Bench::peakRssMb());
    {
        Connection c;
        c.open(u"server:"_s + admin, {});
        // Drops the per-run database; WITH (FORCE) ends any session still attached.
        c.exec(u"DROP DATABASE "_s + dbName + u" WITH (FORCE)"_s);
    }
    return 0;
}
