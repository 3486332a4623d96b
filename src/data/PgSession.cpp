/*
 * Holds one server connection and what depends on it: the cancel handle, used under cancelLock
 * from other threads, a pool of prepared statement names keyed by statement text, with a bound and
 * a queue of names to deallocate, caches of table and column names, and the search functions.
 * freshen and reconnect replace a dead connection only while no transaction or snapshot is open,
 * and adopt resets every per-connection cache. Commands go through run or pipeline, which wait in
 * wait() while ticking progress. Failures are recorded as error and state by setFailure before
 * they are thrown.
 */
#include "PgSession.h"
#include "data/DbError.h"
#include <cerrno>
#include <cstdlib>
#include <poll.h>

using namespace Qt::StringLiterals;

// Several names may be kept for one text, for copies in use at the same time, each stamped with a
// rising clock. Past KeepAtMost, the oldest first entry among all texts is dropped and its name
// queued for closeUnused to deallocate.
void PgEngine::Session::keep(const QByteArray &text, QByteArray name, std::vector<ResultField> fields)
{
    kept[text].append({std::move(name), std::move(fields), ++keptClock});
    if (++keptCount <= KeepAtMost)
        return;
    auto oldest = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (oldest == kept.end() || it->front().when < oldest->front().when)
            oldest = it;
    closing << oldest->takeFirst().name;
    if (oldest->isEmpty())
        kept.erase(oldest);
    --keptCount;
}

std::optional<PgEngine::Session::Kept> PgEngine::Session::takeKept(const QByteArray &text)
{
    auto it = kept.find(text);
    if (it == kept.end())
        return std::nullopt;
    // The most recently kept name for the text is handed to the caller, and no longer counts
    // toward the bound.
    Kept k = it->takeLast();
    if (it->isEmpty())
        kept.erase(it);
    --keptCount;
    return k;
}

void PgEngine::Session::forgetKept()
{
    for (const QList<Kept> &l : std::as_const(kept))
        for (const Kept &k : l)
            closing << k.name;
    kept.clear();
    keptCount = 0;
}

PgEngine::Session::~Session()
{
    if (cancel)
        PQfreeCancel(cancel);
    if (conn)
        PQfinish(conn);
}

// Works only while idle, since a reconnect would lose an open transaction or snapshot. It reads at
// most four pending chunks without waiting. A stream closed by the server makes PQconsumeInput
// fail, so connected() turns false and a reconnect is tried.
void PgEngine::Session::freshen()
{
    if (!conn || transaction || snapshot)
        return;
    // What the server sent while idle (its last words, then the end of the stream)
    // is read without waiting; a closed stream marks the connection bad.
    for (int i = 0; i < 4 && PQstatus(conn) == CONNECTION_OK && !PQisBusy(conn); ++i) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !PQconsumeInput(conn))
            break;
    }
    if (!connected())
        reconnect();
}

bool PgEngine::Session::reconnect()
{
    if (connected())
        return true;
    // Refuses inside a transaction or snapshot: a fresh connection would go on silently without
    // it.
    if (transaction || snapshot)
        return false;
    const QByteArray info = conninfo.toUtf8();
    // Unlike connect(), a failure here returns false and keeps the old, dead connection.
    PGconn *c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        PQfinish(c);
        return false;
    }
    PQsetClientEncoding(c, "UTF8");
    try {
        adopt(c);
    } catch (const DbError &) {
        return false;
    }
    return true;
}

void PgEngine::Session::connect()
{
    const QByteArray info = conninfo.toUtf8();
    PGconn *c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        // Carries SQLSTATE 08001, with the host and libpq's reason in the message.
        throw DbError(u"无法连接数据库服务器 %1：%2"_s.arg(PgEngine::hostOf(conninfo), why), {}, "08001");
    }
    PQsetClientEncoding(c, "UTF8");
    adopt(c);
}

void PgEngine::Session::adopt(PGconn *c)
{
    {
        // The swap happens under the lock that sendCancel takes, so a cancel from another thread
        // never uses a freed handle.
        std::lock_guard<std::mutex> g(cancelLock);
        if (cancel)
            PQfreeCancel(cancel);
        if (conn)
            PQfinish(conn);
        conn = c;
        cancel = PQgetCancel(conn);
    }
    ++epoch;
    // Prepared statements, kept names and table identifiers belong to the old connection, so every
    // cache is emptied. The search functions are kept, because they have to be defined again.
    closing.clear();
    kept.clear();
    keptCount = 0;
    columns.clear();
    ownColumns.clear();
    tableNames.clear();
    snapshot = false;
    // The session's settings: dates and numbers as text the program reads back, and
    // texts read as the program writes them, whatever the role or the connection
    // string set (a role may switch standard_conforming_strings off for itself).
    run("SET datestyle=ISO; SET extra_float_digits=3; SET client_min_messages=warning; "
        "SET standard_conforming_strings=on; SET client_encoding='UTF8'");
    for (const SearchFunction &f : functions)
        define(f);
}

// Without a result, the message comes from the connection. A lost connection overrides the code
// with 08006, whatever the result said.
void PgEngine::Session::setFailure(const PGresult *r)
{
    const char *st = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char *msg = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    state = st ? QByteArray(st) : QByteArray();
    error = msg ? QString::fromUtf8(msg) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (!connected()) {
        state = "08006";
        // A snapshot ends with its connection: the session connects afresh next time.
        snapshot = false;
        // libpq's own words run over several lines; the first says what happened.
        error = u"与数据库服务器的连接已断开：%1"_s.arg(error.section(u'\n', 0, 0).trimmed());
    } else if (interrupted && state == "57014") {
        error = u"interrupted"_s;
    }
}

// Returns one result per command, in order, or nullptr for each when sending failed; the caller
// clears them. The sync's own result is read and dropped. Leaving pipeline mode drains up to eight
// more leftover results. If pipeline mode cannot be entered, the vector comes back empty.
std::vector<PGresult *> PgEngine::Session::pipeline(int commands, const std::function<bool()> &send)
{
    std::vector<PGresult *> out;
    if (!conn || !PQenterPipelineMode(conn))
        return out;
    const bool sent = send() && PQpipelineSync(conn);
    for (int i = 0; i < commands; ++i)
        out.push_back(sent ? wait() : nullptr);
    if (sent)
        PQclear(wait());   // the sync
    for (int tries = 0; !PQexitPipelineMode(conn) && tries < 8; ++tries)
        PQclear(wait());
    return out;
}

// Reads until PQgetResult returns null, keeping the last result, except that a fatal error
// outranks any later result. The poll waits 20 ms when a progress tick is set, else 1 s. A tick
// that asks to stop sends a single cancel, because exchange lets only the first request through.
PGresult *PgEngine::Session::wait()
{
    PGresult *last = nullptr;
    const int sock = PQsocket(conn);
    for (;;) {
        while (PQisBusy(conn)) {
            pollfd p{sock, POLLIN, 0};
            const int timeout = progress.tick ? 20 : 1000;
            const int rc = ::poll(&p, 1, timeout);
            if (rc == 0) {
                if (progress.tick && progress.tick(progress.context) != 0 && !interrupted.exchange(true))
                    sendCancel();
                continue;
            }
            if (rc < 0 && errno == EINTR)
                continue;
            // A failed read ends the waiting, and the loop below takes whatever results libpq
            // still has.
            if (!PQconsumeInput(conn))
                break;
        }
        PGresult *r = PQgetResult(conn);
        if (!r)
            break;
        if (last && PQresultStatus(last) == PGRES_FATAL_ERROR && PQresultStatus(r) != PGRES_FATAL_ERROR) {
            PQclear(r);   // the failure is what counts
            continue;
        }
        if (last)
            PQclear(last);
        last = r;
        if (PQstatus(conn) == CONNECTION_BAD)
            break;
    }
    return last;
}

void PgEngine::Session::sendCancel()
{
    std::lock_guard<std::mutex> g(cancelLock);
    if (cancel) {
        char buf[256];
        // The buffer receives libpq's reason when the request cannot be sent; it is not read.
        PQcancel(cancel, buf, sizeof buf);
    }
}

bool PgEngine::Session::ok(PGresult *r)
{
    // A missing result counts as a fatal error, so setFailure falls back to the connection's
    // message.
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_SINGLE_TUPLE)
        return true;
    setFailure(r);
    return false;
}

void PgEngine::Session::run(const QByteArray &sql)
{
    // The text may hold several statements separated by semicolons, and wait() returns the last
    // result or the first failure among them.
    if (!conn || !PQsendQuery(conn, sql.constData()))
        fail(sql);
    PGresult *r = wait();
    const bool good = ok(r);
    PQclear(r);
    if (!good)
        throw DbError(error, QString::fromUtf8(sql), state);
}

void PgEngine::Session::fail(const QByteArray &sql)
{
    setFailure(nullptr);
    throw DbError(error, QString::fromUtf8(sql), state);
}

void PgEngine::Session::closeUnused()
{
    // In a failed transaction every command fails, so the names stay queued for a later call.
    if (closing.isEmpty() || !connected() || PQtransactionStatus(conn) == PQTRANS_INERROR)
        return;
    QByteArray sql;
    // exchange empties the queue before sending, and the DEALLOCATE result is not checked.
    for (const QByteArray &n : std::exchange(closing, {}))
        sql += "DEALLOCATE " + n + ";";
    if (PQsendQuery(conn, sql.constData()))
        PQclear(wait());
}

void PgEngine::Session::define(const SearchFunction &f)
{
    const PgSql::Statement body = PgSql::translate(f.fallback.toUtf8(), functionNames);
    QByteArray args;
    for (int i = 0; i < f.arguments; ++i)
        args += i ? ", text" : "text";
    // The function lives in pg_temp, which lasts as long as the session. For example, arguments =
    // 2 gives "(text, text)". The $odv$ quoting lets the translated body go in without escaping.
    const QByteArray sql = "CREATE OR REPLACE FUNCTION pg_temp." + f.name.toUtf8() + "(" + args
                           + ") RETURNS TABLE(id bigint) LANGUAGE sql STABLE AS $odv$ " + body.text + " $odv$";
    run(sql);
}

bool PgEngine::Session::ownColumn(Oid table, int column, const QString &resultName)
{
    // True only for a column flagged as the server's own whose result name is still the column's
    // name, not an alias.
    if (tableName(table).isEmpty() || !ownColumns.value(table).contains(column))
        return false;
    return columns.value(table).value(column) == resultName;
}

QString PgEngine::Session::tableName(Oid table)
{
    // InvalidOid, which is what a computed result column has, needs no query.
    if (table == InvalidOid)
        return {};
    auto it = tableNames.constFind(table);
    if (it != tableNames.cend())
        return *it;
    const QByteArray oid = QByteArray::number(table);
    QString name;
    QHash<int, QString> cols;
    QSet<int> own;
    // One query returns the table's name and every user column, each with whether its comment
    // equals ServerOnlyColumn; the comparison comes back as 't' or 'f'.
    const char *values2[] = {oid.constData(), ServerOnlyColumn};
    PGresult *r = PQexecParams(conn,
                               "SELECT c.relname, a.attnum, a.attname, col_description(c.oid, a.attnum) = $2 "
                               "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                               "WHERE c.oid = $1::oid AND a.attnum > 0",
                               2, nullptr, values2, nullptr, nullptr, 0);
    const bool read = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (read) {
        for (int i = 0; i < PQntuples(r); ++i) {
            name = QString::fromUtf8(PQgetvalue(r, i, 0));
            const int number = std::atoi(PQgetvalue(r, i, 1));
            cols.insert(number, QString::fromUtf8(PQgetvalue(r, i, 2)));
            if (PQgetvalue(r, i, 3)[0] == 't')
                own.insert(number);
        }
    }
    PQclear(r);
    if (!read)
        return name;   // e.g. in a failed transaction: asked again next time
    // Only a successful read is cached, so a later call reads a failed one again.
    tableNames.insert(table, name);
    columns.insert(table, cols);
    ownColumns.insert(table, own);
    return name;
}
