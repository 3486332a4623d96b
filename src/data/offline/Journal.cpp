/*
 * Keeps bills made offline in an encrypted local database with three tables: jbill holds headers
 * and state, jline holds lines keyed by the bill's seq and position, and jblock holds claimed
 * blocks of a day's numbers with the next unused one. claimNumbers tops up jblock from the server,
 * nextNumber peeks at the lowest unused number, and record takes that number and writes the bill
 * in one transaction. bills reads bills back by state, and markSent, markRefused, sendAgain and
 * resolve move a bill between states.
 */
#include "Journal.h"
#include "data/OfflineServer.h"
#include "data/Connection.h"
#include "data/Posting.h"
#include "data/Schema.h"
#include "data/SqlCipherEngine.h"
#include "data/Statement.h"
#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {
// jbill's state holds int(OfflineBill::State), so 0 is Waiting, and the (state, seq) index serves
// the per-state reads in journal order. In jblock, next runs from first to last+1, and last+1
// means the block is used up.
const char16_t *const tables[] = {
    u"CREATE TABLE IF NOT EXISTS jbill (seq INTEGER PRIMARY KEY AUTOINCREMENT, ikey TEXT UNIQUE, dh TEXT UNIQUE,"
    u" kdrq TEXT, rq TEXT, zhidan TEXT, jsr TEXT, hybm TEXT, hymc TEXT, bz TEXT, bcjf REAL, hjsl REAL, hjje REAL,"
    u" due REAL, paid REAL, made TEXT, state INTEGER DEFAULT 0, reason TEXT, sent TEXT, note TEXT)",
    u"CREATE TABLE IF NOT EXISTS jline (seq INTEGER, n INTEGER, txm TEXT, ppgg TEXT, dw TEXT, zkbj TEXT, sl REAL,"
    u" yjg REAL, zk REAL, jg REAL, je REAL, jfjs REAL, bcjf REAL, cbjg REAL, cbje REAL, maoli REAL,"
    u" PRIMARY KEY (seq, n))",
    u"CREATE TABLE IF NOT EXISTS jblock (day TEXT, first INTEGER, last INTEGER, next INTEGER, PRIMARY KEY (day, first))",
    u"CREATE INDEX IF NOT EXISTS ix_jbill_state ON jbill (state, seq)",
};

QString dayText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }
// Pads the serial to four digits: serial 7 gives "XS" + yyyyMMdd + "0007", so the serial always
// sits at characters 10 to 13.
QString numberFor(const QDate &d, int n) { return u"XS"_s + d.toString(u"yyyyMMdd"_s) + u"%1"_s.arg(n, 4, 10, QChar(u'0')); }
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }
} // namespace

Journal::Journal(const QString &path)
{
    m_c = std::make_unique<Connection>();
    m_c->open(path, Schema::databaseKey(), !QFileInfo::exists(path));
    // A bill written offline must survive a power cut as soon as its receipt prints.
    SqlCipherEngine::setDurability(m_c->engine(), SqlCipherEngine::Durability::Full);
    Transaction tx(*m_c);
    for (const char16_t *sql : tables)
        m_c->exec(QString::fromUtf16(sql));
    // A journal written by an earlier version has no place for the administrator's note.
    bool noted = false;
    {
        // Selects no rows but still exposes jbill's columns, so the note column's presence is
        // checked without reading any data.
        Statement cols(*m_c, u"SELECT * FROM jbill WHERE 1=0"_s);
        for (int i = 0; i < cols.columnCount(); ++i)
            noted = noted || cols.columnName(i) == u"note"_s;
    }
    if (!noted)
        m_c->exec(u"ALTER TABLE jbill ADD COLUMN note TEXT"_s);
    tx.commit();
}

Journal::~Journal() = default;

void Journal::claimNumbers(Connection &server, const QString &counter, const QDate &today, int size)
{
    for (const QDate &day : {today, today.addDays(1)}) {
        const QString d = dayText(day);
        // Counts the day's unused numbers across its blocks. A used-up block counts 0 because its
        // next is last+1, and a day with no blocks gives 0 through ifnull.
        const qint64 left = m_c->scalar(u"SELECT ifnull(sum(last - next + 1), 0) FROM jblock WHERE day=?"_s, {d}).toLongLong();
        // Claims only when under half a block is left: with size 100, 50 left skips the day and 49
        // left claims a new block.
        if (left * 2 >= size)
            continue;
        int first = 0, last = 0;
        Posting::run(server, [&](int) {
            // One counter at a time claims numbers of a day; the block starts past every
            // number of the day saved or claimed.
            Statement lock(server, u"SELECT pg_advisory_xact_lock(hashtext(?))"_s);
            lock.bind(1, u"offline_blocks "_s + d);
            lock.next();
            lock.reset();
            const int claimed = OfflineServer::highestClaimed(server, day);
            Statement saved(server, u"SELECT max(dh) FROM xsglz WHERE dh LIKE ?"_s);
            saved.bind(1, u"XS"_s + day.toString(u"yyyyMMdd"_s) + u"____"_s);
            // The pattern's four underscores match only the serial, and zero padding makes the
            // text maximum the numeric one. mid(10, 4) skips "XS" and the eight date digits.
            const int used = saved.next() ? saved.text(0).mid(10, 4).toInt() : 0;
            saved.reset();
            // Starts past both the server's claims and its saved bills: claimed 40 and used 37
            // give 41 to 140 for size 100. A first of 9950 caps last at 9999, and a first of 10000
            // leaves first > last.
            first = std::max(claimed, used) + 1;
            last = std::min(first + size - 1, 9999);
            if (first > last)
                return;   // the day is full
            Statement add(server, u"INSERT INTO offline_blocks (day, first, last, counter) VALUES (?, ?, ?, ?)"_s);
            add.bind(1, d).bind(2, first).bind(3, last).bind(4, counter).run();
        });
        // Records the block locally only after the server's work has returned, and not when the
        // day was full.
        if (first <= last && first > 0)
            m_c->exec(u"INSERT INTO jblock (day, first, last, next) VALUES (?, ?, ?, ?)"_s, {d, first, last, first});
    }
}

std::optional<QString> Journal::nextNumber(const QDate &day)
{
    // Finds the lowest unused number over the day's blocks, the same one record takes with ORDER
    // BY next.
    const QVariant n = m_c->scalar(u"SELECT min(next) FROM jblock WHERE day=? AND next<=last"_s, {dayText(day)});
    if (n.isNull())
        return std::nullopt;
    return numberFor(day, n.toInt());
}

OfflineBill Journal::record(OfflineBill b)
{
    Connection &c = *m_c;
    Transaction tx(c);
    const QString d = dayText(b.kdrq);
    Statement block(c, u"SELECT first, next FROM jblock WHERE day=? AND next<=last ORDER BY next LIMIT 1"_s);
    block.bind(1, d);
    // Throws before any write, so no number is taken and no row is added.
    if (!block.next())
        throw DbError(u"本收银台今天可用的离线单号已经用完，请在连上数据库服务器后再结账。"_s);
    const qint64 first = block.integer(0), n = block.integer(1);
    block.reset();
    // Advances the block in the same transaction as the bill's rows, so the step is committed only
    // together with them. n keeps the number from before the increment.
    c.exec(u"UPDATE jblock SET next=next+1 WHERE day=? AND first=?"_s, {d, first});
    b.dh = numberFor(b.kdrq, int(n));
    b.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    b.state = OfflineBill::State::Waiting;
    b.reason.clear();
    Statement head(c, u"INSERT INTO jbill (ikey, dh, kdrq, rq, zhidan, jsr, hybm, hymc, bz, bcjf, hjsl, hjje, due, paid, made)"
                      u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    head.bind(1, b.key).bind(2, b.dh).bind(3, d).bind(4, dayText(b.rq)).bind(5, b.zhidan).bind(6, b.jsr)
        .bind(7, b.hybm).bind(8, b.hymc).bind(9, b.bz).bind(10, b.bcjf).bind(11, b.hjsl).bind(12, b.hjje)
        .bind(13, b.due).bind(14, b.paid).bind(15, QDateTime::currentDateTime().toString(Qt::ISODate)).run();
    // This is the bill's AUTOINCREMENT seq, which its lines key on.
    b.seq = c.lastInsertRowid();
    Statement line(c, u"INSERT INTO jline (seq, n, txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli)"
                      u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    int at = 0;
    for (const OfflineLine &l : b.lines) {
        // Lines are numbered from 1 in the bill's order, which bills reads back through ORDER BY
        // n.
        line.bind(1, b.seq).bind(2, ++at).bind(3, l.txm).bind(4, l.ppgg).bind(5, l.dw).bind(6, l.zkbj)
            .bind(7, l.sl).bind(8, l.yjg).bind(9, l.zk).bind(10, l.jg).bind(11, l.je).bind(12, l.jfjs)
            .bind(13, l.bcjf).bind(14, l.cbjg).bind(15, l.cbje).bind(16, l.maoli).run();
    }
    tx.commit();
    return b;
}

int Journal::waitingCount()
{
    return m_c->scalar(u"SELECT count(*) FROM jbill WHERE state=0"_s).toInt();
}

std::vector<OfflineBill> Journal::bills(OfflineBill::State state)
{
    std::vector<OfflineBill> out;
    Connection &c = *m_c;
    Statement head(c, u"SELECT seq, ikey, dh, kdrq, rq, zhidan, jsr, hybm, hymc, bz, bcjf, hjsl, hjje, due, paid, reason, note"
                      u" FROM jbill WHERE state=? ORDER BY seq"_s);
    head.bind(1, int(state));
    while (head.next()) {
        OfflineBill b;
        b.seq = head.integer(0);
        b.key = head.text(1);
        b.dh = head.text(2);
        b.kdrq = QDate::fromString(head.text(3), u"yyyy-MM-dd"_s);
        b.rq = QDate::fromString(head.text(4), u"yyyy-MM-dd"_s);
        b.zhidan = head.text(5);
        b.jsr = head.text(6);
        b.hybm = head.text(7);
        b.hymc = head.text(8);
        b.bz = head.text(9);
        b.bcjf = head.dec(10);
        b.hjsl = head.dec(11);
        b.hjje = head.dec(12);
        b.due = head.dec(13);
        b.paid = head.dec(14);
        b.reason = head.text(15);
        b.note = head.text(16);
        b.state = state;
        out.push_back(std::move(b));
    }
    Statement line(c, u"SELECT txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli"
                      u" FROM jline WHERE seq=? ORDER BY n"_s);
    // Lines are read after all headers are collected, with one prepared statement rebound to each
    // bill's seq.
    for (OfflineBill &b : out) {
        line.bind(1, b.seq);
        while (line.next())
            b.lines.push_back({line.text(0), line.text(1), line.text(2), line.text(3), line.dec(4), line.dec(5),
                               line.dec(6), line.dec(7), line.dec(8), line.dec(9), line.dec(10), line.dec(11),
                               line.dec(12), line.dec(13)});
    }
    return out;
}

void Journal::markSent(qint64 seq)
{
    m_c->exec(u"UPDATE jbill SET state=?, sent=? WHERE seq=?"_s,
              {int(OfflineBill::State::Sent), QDateTime::currentDateTime().toString(Qt::ISODate), seq});
}

void Journal::markRefused(qint64 seq, const QString &reason)
{
    m_c->exec(u"UPDATE jbill SET state=?, reason=? WHERE seq=?"_s, {int(OfflineBill::State::Refused), reason, seq});
}

void Journal::sendAgain(qint64 seq)
{
    // The state condition leaves a bill that is not refused unchanged, and raises no error.
    m_c->exec(u"UPDATE jbill SET state=?, reason=NULL WHERE seq=? AND state=?"_s,
              {int(OfflineBill::State::Waiting), seq, int(OfflineBill::State::Refused)});
}

void Journal::resolve(qint64 seq, const QString &note)
{
    Statement st(*m_c, u"UPDATE jbill SET state=?, note=? WHERE seq=? AND state=?"_s);
    st.bind(1, int(OfflineBill::State::Resolved)).bind(2, note).bind(3, seq).bind(4, int(OfflineBill::State::Refused));
    // run answers the number of rows changed: 0 when seq is unknown or the bill is not a refused
    // one.
    if (st.run() == 0)
        throw DbError(u"离线单据 %1 不是被拒收的单据，不能标为已处理。"_s.arg(seq));
}
