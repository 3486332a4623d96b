#include "LocalCopy.h"
#include "data/OfflineServer.h"
#include "ServerDeadline.h"
#include "data/Connection.h"
#include "data/PgEngine.h"
#include "data/Schema.h"
#include "data/SqlCipherEngine.h"
#include "data/Statement.h"
#include "util/Password.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <libpq-fe.h>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {
// What the counter needs of each copied table (besides the row's id, kept as the local
// row's own).
struct Copied {
    const char16_t *table;
    const char16_t *columns;
};
const Copied copied[] = {
    {u"sp", u"txm, ppgg, dw, lb, xj, kcsl, kcjg, jfjs, ztbj"},
    {u"kh", u"bm, mc, xb, dj, zk, zjf, zxf, lxdh, lxdz, ztbj"},
    {u"dj", u"dj, zk"},
    {u"yg", u"xm, xb, zw, bm, dh"},
    {u"danwei", u"mczc, mcdy, lxr, dh, cz, dz, bz1, bz2, dybz1, dybz2, dybz3, dybz4, dy, qiezhi, qianxiang"},
    {u"quanxian", u"yh, qx"},
};

// The counter's own tables in the copy.
const char16_t *const ownTables[] = {
    // Where the copy stands: the server's snapshot it matches, the database it is of, when.
    u"CREATE TABLE IF NOT EXISTS offline_state (k TEXT PRIMARY KEY, v TEXT)",
    // The password verifiers of the operators who logged in here online.
    u"CREATE TABLE IF NOT EXISTS offline_login (yhmc TEXT PRIMARY KEY, verifier TEXT, refreshed TEXT)",
};

// A value read from the server, bound as the engine gave it.
void bindValue(EngineStatement &to, int index, const EngineValue &v)
{
    switch (v.type) {
    case EngineValue::Null: to.bindNull(index); break;
    case EngineValue::Integer: to.bindInteger(index, v.integer); break;
    case EngineValue::Real: to.bindReal(index, v.real); break;
    case EngineValue::Text: to.bindText(index, v.bytes, v.size, true); break;
    case EngineValue::Blob: to.bindBlob(index, v.bytes, v.size, true); break;
    }
}

void mustStep(EngineStatement &st, Engine &e, const QByteArray &sql)
{
    if (st.step() == EngineStatement::Failed)
        throw DbError(st.errorMessage(), QString::fromUtf8(sql), st.errorState());
    (void)e;
}

std::unique_ptr<EngineStatement> prepared(Engine &e, const QByteArray &sql)
{
    std::unique_ptr<EngineStatement> st = e.prepare(sql);
    if (!st)
        throw DbError(e.errorMessage(), QString::fromUtf8(sql), e.errorState());
    return st;
}

QString readState(Connection &c, const QString &k)
{
    return c.scalar(u"SELECT v FROM offline_state WHERE k=?"_s, {k}).toString();
}

void writeState(Connection &c, const QString &k, const QString &v)
{
    c.exec(u"INSERT OR REPLACE INTO offline_state (k, v) VALUES (?, ?)"_s, {k, v});
}
} // namespace

LocalCopy::LocalCopy(const QString &path, const QString &conninfo, int roundTripLimitMs)
    : m_path(path), m_conninfo(OfflineServer::withConnectTimeout(conninfo)), m_limit(roundTripLimitMs)
{
}

LocalCopy::~LocalCopy() = default;

QByteArray LocalCopy::key() { return Schema::databaseKey(); }

Connection &LocalCopy::local()
{
    if (m_local)
        return *m_local;
    auto c = std::make_unique<Connection>();
    const bool fresh = !QFileInfo::exists(m_path);
    c->open(m_path, key(), fresh);
    // The counter's memory stays as it is: a small cache, the copy is read by index.
    c->engine()->setCacheSize(2048);
    if (fresh || !c->hasTable(u"sp"_s)) {
        // The shop's tables, empty, so that the counter's statements read the copy as they
        // read the shop's file; their indexes once the first copy is in.
        Transaction tx(*c);
        for (const QString &sql : Schema::createStatements())
            c->exec(sql);
        Schema::ensureColumns(*c);
        tx.commit();
    }
    for (const char16_t *sql : ownTables)
        c->exec(QString::fromUtf16(sql));
    m_local = std::move(c);
    return *m_local;
}

Engine &LocalCopy::server()
{
    if (!m_server) {
        m_server = Engine::open(u"server:"_s + m_conninfo, {}, false);
        m_deadline = std::make_unique<ServerDeadline>(m_server.get(), m_limit);
    }
    return *m_server;
}

void LocalCopy::close()
{
    m_deadline.reset();
    m_server.reset();
    m_local.reset();
}

LocalCopy::Figures LocalCopy::refresh() { return copy(false); }
LocalCopy::Figures LocalCopy::copyAll() { return copy(true); }

LocalCopy::Figures LocalCopy::copy(bool whole)
{
    QElapsedTimer clock;
    clock.start();
    Figures out;
    Connection &c = local();
    Engine &s = server();
    Engine &l = *c.engine();
    ServerDeadline &deadline = *m_deadline;

    deadline.arm();
    // The snapshot is left unmade when the connection is gone (the engine then reads each
    // statement whole outside any snapshot): made again, or the refresh fails here.
    auto inSnapshot = [&] {
        PGconn *pg = PgEngine::nativeHandle(&s);
        return pg && PQtransactionStatus(pg) == PQTRANS_INTRANS;
    };
    s.beginSnapshot();
    if (!inSnapshot() && s.reconnect())
        s.beginSnapshot();
    if (!inSnapshot()) {
        deadline.disarm();
        throw DbError(u"数据库服务器没有应答：%1"_s.arg(s.errorMessage()), {}, "08006");
    }
    struct EndSnapshot {
        Engine &s;
        ServerDeadline &d;
        ~EndSnapshot()
        {
            d.arm();
            s.endSnapshot();
            d.disarm();
        }
    } endSnapshot{s, deadline};
    // The first statement of the snapshot fixes it: what is read below is exactly what it
    // shows.
    // The database is known by its name and its catalogue id (a database made again under
    // the same name is another).
    QByteArray sql = "SELECT CAST(pg_current_snapshot() AS text), current_database() || ' ' || "
                     "CAST((SELECT oid FROM pg_database WHERE datname=current_database()) AS text)";
    auto head = prepared(s, sql);
    mustStep(*head, s, sql);
    const QByteArray snapshot(head->value(0).bytes, head->value(0).size);
    const QString source = QString::fromUtf8(head->value(1).bytes, head->value(1).size);
    head.reset();

    const QString since = readState(c, u"snapshot"_s);
    if (since.isEmpty() || readState(c, u"source"_s) != source)
        whole = true;
    out.whole = whole;

    // A whole copy can always be made again from the server: it is written without
    // waiting for the disk, with a larger cache while it runs (given back after).
    if (whole) {
        SqlCipherEngine::setDurability(&l, SqlCipherEngine::Durability::None);
        l.setCacheSize(16384);
    }
    struct Settle {
        Connection &c;
        bool whole;
        ~Settle()
        {
            if (!whole)
                return;
            try {
                SqlCipherEngine::setDurability(c.engine(), SqlCipherEngine::Durability::Normal);
            } catch (const DbError &) {
            }
            c.engine()->setCacheSize(2048);
            c.engine()->releaseMemory();
            // What the copy used (the engine's pages and sorts, the server's batches) goes
            // back to the system rather than stay with the counter.
            malloc_trim(0);
        }
    } settle{c, whole};

    Transaction tx(c);
    const QByteArray changed = " WHERE cx >= pg_snapshot_xmin(CAST(?1 AS pg_snapshot))"
                               " AND NOT pg_visible_in_snapshot(cx, CAST(?1 AS pg_snapshot))";
    const QByteArray sinceUtf8 = since.toUtf8();
    for (const Copied &t : copied) {
        const QByteArray table = QString::fromUtf16(t.table).toLatin1();
        const QByteArray columns = QString::fromUtf16(t.columns).toLatin1();
        const int n = int(columns.count(',')) + 2;
        if (whole)
            c.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        sql = "SELECT id AS sid, " + columns + " FROM " + table + (whole ? QByteArray() : changed);
        auto read = prepared(s, sql);
        read->setReadInParts(true);
        if (!whole)
            read->bindText(1, sinceUtf8.constData(), int(sinceUtf8.size()));
        QByteArray ins = "INSERT OR REPLACE INTO " + table + " (rowid, " + columns + ") VALUES (?";
        for (int i = 1; i < n; ++i)
            ins += ",?";
        ins += ")";
        auto write = prepared(l, ins);
        std::vector<EngineValue> row(size_t(n), EngineValue{});
        for (;;) {
            deadline.arm();
            const EngineStatement::Step step = read->step();
            if (step == EngineStatement::Failed)
                throw DbError(read->errorMessage(), QString::fromUtf8(sql), read->errorState());
            if (step == EngineStatement::Done)
                break;
            read->values(0, n, row.data());
            for (int i = 0; i < n; ++i)
                bindValue(*write, i + 1, row[size_t(i)]);
            if (write->step() == EngineStatement::Failed)
                throw DbError(write->errorMessage(), QString::fromUtf8(ins), write->errorState());
            write->reset();
            ++out.rows;
        }
    }
    if (!whole) {
        sql = "SELECT tbl, rid FROM offline_gone" + changed;
        auto gone = prepared(s, sql);
        gone->setReadInParts(true);
        gone->bindText(1, sinceUtf8.constData(), int(sinceUtf8.size()));
        for (;;) {
            deadline.arm();
            const EngineStatement::Step step = gone->step();
            if (step == EngineStatement::Failed)
                throw DbError(gone->errorMessage(), QString::fromUtf8(sql), gone->errorState());
            if (step == EngineStatement::Done)
                break;
            const EngineValue t = gone->value(0);
            const QString table = QString::fromUtf8(t.bytes, t.size);
            bool known = false;
            for (const Copied &k : copied)
                known = known || table == QStringView(k.table);
            if (!known)
                continue;
            c.exec(u"DELETE FROM %1 WHERE rowid=?"_s.arg(table), {gone->value(1).integer});
            ++out.rows;
        }
    }
    deadline.disarm();
    writeState(c, u"snapshot"_s, QString::fromLatin1(snapshot));
    writeState(c, u"source"_s, source);
    writeState(c, u"refreshed"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    tx.commit();
    if (whole) {
        QElapsedTimer indexes;
        indexes.start();
        Schema::ensureIndexes(c);   // made once, after the rows: faster than row by row
        out.indexMs = indexes.elapsed();
    }
    out.ms = clock.elapsed();
    return out;
}

QDateTime LocalCopy::refreshedAt()
{
    return QDateTime::fromString(readState(local(), u"refreshed"_s), Qt::ISODateWithMs);
}

void LocalCopy::rememberLogin(const QString &name, const QString &password)
{
    local().exec(u"INSERT OR REPLACE INTO offline_login (yhmc, verifier, refreshed) VALUES (?, ?, ?)"_s,
                 {name, Password::hash(password), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
}

bool LocalCopy::mayLogIn(const QString &name, const QString &password)
{
    Connection &c = local();
    const QString verifier = c.scalar(u"SELECT verifier FROM offline_login WHERE yhmc=?"_s, {name}).toString();
    if (verifier.isEmpty() || !Password::verify(verifier, password))
        return false;
    return c.exists(u"SELECT 1 FROM quanxian WHERE yh=? AND qx=?"_s, {name, u"销售管理"_s});
}
