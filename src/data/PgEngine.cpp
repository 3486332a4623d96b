#include "PgEngine.h"
#include <functional>
#include <optional>
#include <QRegularExpression>
#include "DbError.h"
#include "PgKeeping.h"
#include "PgSql.h"
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QVarLengthArray>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <mutex>
#include <poll.h>

using namespace Qt::StringLiterals;

namespace {
// Type oids of the server's built-in types (pg_type.h).
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, TextOid = 25,
              Float4Oid = 700, Float8Oid = 701, NumericOid = 1700;

EngineValue::Type typeOf(Oid t)
{
    switch (t) {
    case BoolOid: case Int8Oid: case Int2Oid: case Int4Oid: case OidOid: return EngineValue::Integer;
    case Float4Oid: case Float8Oid: case NumericOid: return EngineValue::Real;
    case ByteaOid: return EngineValue::Blob;
    default: return EngineValue::Text;
    }
}

QByteArray declaredType(Oid t)
{
    switch (typeOf(t)) {
    case EngineValue::Integer: return "INTEGER";
    case EngineValue::Real: return "REAL";
    case EngineValue::Blob: return "BLOB";
    default: return "TEXT";
    }
}

// Rows a cursor fetches at a time: the first batch small (a list shows its first screen
// at once), later ones larger.
constexpr int FirstBatch = 200;
constexpr int LaterBatch = 2000;
} // namespace

// A column of a prepared statement's result, as the server describes it.
struct ResultField {
    QString name;
    Oid type;
    Oid table;
    int column;
    int at;   // its place in the server's result
};

struct PgEngine::Session {
    PGconn *conn = nullptr;
    QString conninfo;
    PGcancel *cancel = nullptr;
    std::mutex cancelLock;   // interrupt() may come from another thread
    quint64 epoch = 0;       // bumped by a new connection: statements prepared before are gone
    quint64 shape = 0;       // bumped by a change of the tables here: statements are prepared again
    int names = 0;
    int cursors = 0;
    qint64 lastInsertId = 0;
    int changes = 0;
    qint64 totalChanges = 0;
    QString error;
    QByteArray state;
    QSet<QByteArray> functionNames;
    QList<SearchFunction> functions;
    QList<QByteArray> closing;   // prepared statements no longer used, freed at the next chance
    // Statements prepared on the server whose program statement has gone, by their text:
    // the next statement of the same text takes one over instead of preparing and
    // describing it again (two round trips). The least recently kept go past KeepAtMost.
    struct Kept {
        QByteArray name;
        std::vector<ResultField> fields;
        quint64 when;
    };
    static constexpr int KeepAtMost = 200;
    QHash<QByteArray, QList<Kept>> kept;
    int keptCount = 0;
    quint64 keptClock = 0;

    void keep(const QByteArray &text, QByteArray name, std::vector<ResultField> fields)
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
    std::optional<Kept> takeKept(const QByteArray &text)
    {
        auto it = kept.find(text);
        if (it == kept.end())
            return std::nullopt;
        Kept k = it->takeLast();
        if (it->isEmpty())
            kept.erase(it);
        --keptCount;
        return k;
    }
    // A change of the tables' shape (or another database) may change what a kept
    // statement gives: all are freed.
    void forgetKept()
    {
        for (const QList<Kept> &l : std::as_const(kept))
            for (const Kept &k : l)
                closing << k.name;
        kept.clear();
        keptCount = 0;
    }
    QHash<Oid, QHash<int, QString>> columns;   // a table's column names by number
    QHash<Oid, QSet<int>> ownColumns;          // the server's own columns (ServerOnlyColumn)
    QHash<Oid, QString> tableNames;
    struct {
        int steps = 0;
        int (*tick)(void *) = nullptr;
        void *context = nullptr;
    } progress;
    std::atomic<bool> interrupted{false};
    bool snapshot = false;
    // A transaction is open on the session (kept when the connection is lost in it, until
    // it is rolled back: its statements must not go on in a new connection).
    bool transaction = false;

    ~Session()
    {
        if (cancel)
            PQfreeCancel(cancel);
        if (conn)
            PQfinish(conn);
    }

    bool connected() const { return conn && PQstatus(conn) == CONNECTION_OK; }

    // Outside a transaction, a connection the server has closed meanwhile (a restart, say)
    // is noticed before the next statement is sent, and made again: the statement then
    // runs on the new one instead of failing.
    void freshen()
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

    // A connection lost outside any transaction is made again when the server answers.
    bool reconnect()
    {
        if (connected())
            return true;
        if (transaction || snapshot)
            return false;
        const QByteArray info = conninfo.toUtf8();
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

    void connect()
    {
        const QByteArray info = conninfo.toUtf8();
        PGconn *c = PQconnectdb(info.constData());
        if (PQstatus(c) != CONNECTION_OK) {
            const QString why = QString::fromUtf8(PQerrorMessage(c)).trimmed();
            PQfinish(c);
            throw DbError(u"无法连接数据库服务器 %1：%2"_s.arg(PgEngine::hostOf(conninfo), why), {}, "08001");
        }
        PQsetClientEncoding(c, "UTF8");
        adopt(c);
    }

    void adopt(PGconn *c)
    {
        {
            std::lock_guard<std::mutex> g(cancelLock);
            if (cancel)
                PQfreeCancel(cancel);
            if (conn)
                PQfinish(conn);
            conn = c;
            cancel = PQgetCancel(conn);
        }
        ++epoch;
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

    void setFailure(const PGresult *r)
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

    // Commands queued by `send` (with PQsend…) and sent in one round trip: the result of each,
    // in order, for the caller to free; empty when the connection cannot take them.
    std::vector<PGresult *> pipeline(int commands, const std::function<bool()> &send)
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

    // Waits for the result of what was sent, ticking the progress function meanwhile; a
    // tick answering non-zero cancels the statement. nullptr when the connection failed.
    // Every result but the last is dropped.
    PGresult *wait()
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

    void sendCancel()
    {
        std::lock_guard<std::mutex> g(cancelLock);
        if (cancel) {
            char buf[256];
            PQcancel(cancel, buf, sizeof buf);
        }
    }

    // The result of a statement sent; false (failure noted) when it failed.
    bool ok(PGresult *r)
    {
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_SINGLE_TUPLE)
            return true;
        setFailure(r);
        return false;
    }

    // Statements of the engine's own. Throws DbError.
    void run(const QByteArray &sql)
    {
        if (!conn || !PQsendQuery(conn, sql.constData()))
            fail(sql);
        PGresult *r = wait();
        const bool good = ok(r);
        PQclear(r);
        if (!good)
            throw DbError(error, QString::fromUtf8(sql), state);
    }

    [[noreturn]] void fail(const QByteArray &sql)
    {
        setFailure(nullptr);
        throw DbError(error, QString::fromUtf8(sql), state);
    }

    // Frees the prepared statements no longer used, when the session is not busy and not
    // in a failed transaction.
    void closeUnused()
    {
        if (closing.isEmpty() || !connected() || PQtransactionStatus(conn) == PQTRANS_INERROR)
            return;
        QByteArray sql;
        for (const QByteArray &n : std::exchange(closing, {}))
            sql += "DEALLOCATE " + n + ";";
        if (PQsendQuery(conn, sql.constData()))
            PQclear(wait());
    }

    void define(const SearchFunction &f)
    {
        const PgSql::Statement body = PgSql::translate(f.fallback.toUtf8(), functionNames);
        QByteArray args;
        for (int i = 0; i < f.arguments; ++i)
            args += i ? ", text" : "text";
        const QByteArray sql = "CREATE OR REPLACE FUNCTION pg_temp." + f.name.toUtf8() + "(" + args
                               + ") RETURNS TABLE(id bigint) LANGUAGE sql STABLE AS $odv$ " + body.text + " $odv$";
        run(sql);
    }

    // Whether a result column is one of the server's own columns under its own name.
    bool ownColumn(Oid table, int column, const QString &resultName)
    {
        if (tableName(table).isEmpty() || !ownColumns.value(table).contains(column))
            return false;
        return columns.value(table).value(column) == resultName;
    }

    QString tableName(Oid table)
    {
        if (table == InvalidOid)
            return {};
        auto it = tableNames.constFind(table);
        if (it != tableNames.cend())
            return *it;
        const QByteArray oid = QByteArray::number(table);
        QString name;
        QHash<int, QString> cols;
        QSet<int> own;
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
        tableNames.insert(table, name);
        columns.insert(table, cols);
        ownColumns.insert(table, own);
        return name;
    }
};

namespace {

class PgStatement final : public EngineStatement {
public:
    PgStatement(std::shared_ptr<PgEngine::Session> s, PgSql::Statement t) : m_s(std::move(s)), m_t(std::move(t))
    {
        m_values.resize(m_t.parameters);
        m_null.assign(size_t(m_t.parameters), true);
        m_binary.assign(size_t(m_t.parameters), 0);
    }
    ~PgStatement() override
    {
        closeCursor();
        if (m_result)
            PQclear(m_result);
        if (!m_name.isEmpty() && m_epoch == m_s->epoch) {
            if (m_shape == m_s->shape)
                m_s->keep(m_t.text, m_name, std::move(m_fields));
            else
                m_s->closing << m_name;
        }
    }

    // Prepares on the server and learns the result's columns. Throws DbError.
    void prepare()
    {
        m_epoch = m_s->epoch;
        m_shape = m_s->shape;
        m_name.clear();
        m_fields.clear();
        if (m_t.kind == PgSql::Statement::Other && m_t.parameters == 0)
            return;   // a definition or a command: sent as it is when run
        if (std::optional<PgEngine::Session::Kept> k = m_s->takeKept(m_t.text)) {
            m_name = std::move(k->name);
            m_fields = std::move(k->fields);
            return;
        }
        m_s->closeUnused();
        const QByteArray name = "odv" + QByteArray::number(++m_s->names);
        PGconn *c = m_s->conn;
        // Prepared and described in one round trip: the description, or nullptr when the
        // statement was refused.
        auto tryPrepare = [&](const Oid *types) -> PGresult * {
            std::vector<PGresult *> r = m_s->pipeline(2, [&] {
                return PQsendPrepare(c, name.constData(), m_t.text.constData(), m_t.parameters, types)
                       && PQsendDescribePrepared(c, name.constData());
            });
            if (r.empty())
                m_s->fail(m_t.text);
            const bool good = m_s->ok(r[0]);
            PQclear(r[0]);
            if (!good) {
                PQclear(r[1]);
                return nullptr;
            }
            return r[1];
        };
        PGresult *d = tryPrepare(nullptr);
        if (!d) {
            // A parameter whose type nothing in the statement tells ("SELECT ?"): as text.
            if (m_s->state != "42P18" && m_s->state != "42725")
                throw DbError(m_s->error, QString::fromUtf8(m_t.text), m_s->state);
            std::vector<Oid> text(size_t(m_t.parameters), TextOid);
            d = tryPrepare(text.data());
            if (!d)
                throw DbError(m_s->error, QString::fromUtf8(m_t.text), m_s->state);
        }
        m_name = name;
        if (!m_s->ok(d)) {
            PQclear(d);
            throw DbError(m_s->error, QString::fromUtf8(m_t.text), m_s->state);
        }
        if (!m_t.returnsId) {
            for (int i = 0; i < PQnfields(d); ++i) {
                ResultField f{QString::fromUtf8(PQfname(d, i)), PQftype(d, i), PQftable(d, i), PQftablecol(d, i), i};
                if (f.table != InvalidOid && m_s->ownColumn(f.table, f.column, f.name))
                    continue;
                m_fields.push_back(std::move(f));
            }
        }
        PQclear(d);
    }

    int parameterCount() const override { return m_t.parameters; }
    int parameterIndex(const QByteArray &name) const override
    {
        const qsizetype i = m_t.names.indexOf(name);
        return i < 0 ? 0 : int(i) + 1;
    }
    bool bindNull(int i) override
    {
        if (!range(i))
            return false;
        m_null[size_t(i - 1)] = true;
        return true;
    }
    bool bindInteger(int i, qint64 v) override { return set(i, QByteArray::number(v)); }
    bool bindReal(int i, double v) override
    {
        return set(i, QByteArray::number(v, 'g', QLocale::FloatingPointShortest));
    }
    bool bindText(int i, const char *utf8, int size, bool) override
    {
        return set(i, QByteArray(utf8, size < 0 ? qsizetype(std::strlen(utf8)) : size));
    }
    bool bindBlob(int i, const void *data, int size, bool) override
    {
        if (!set(i, QByteArray(static_cast<const char *>(data), size)))
            return false;
        m_binary[size_t(i - 1)] = 1;
        return true;
    }
    void clearBindings() override
    {
        std::fill(m_null.begin(), m_null.end(), true);
        std::fill(m_binary.begin(), m_binary.end(), 0);
    }

    Step step() override
    {
        if (!m_started) {
            m_started = true;
            if (!execute())
                return Failed;
            if (m_t.returnsId || m_t.kind != PgSql::Statement::Query)
                return Done;
        } else {
            ++m_row;
        }
        if (m_failed)
            return Failed;
        if (m_result && m_row < PQntuples(m_result))
            return Row;
        if (!m_cursor.isEmpty() && !m_lastBatch) {
            if (!fetch())
                return Failed;
            if (m_row < PQntuples(m_result))
                return Row;
        }
        closeCursor();
        return Done;
    }
    void reset() override
    {
        closeCursor();
        if (m_result)
            PQclear(std::exchange(m_result, nullptr));
        m_started = false;
        m_failed = false;
        m_row = 0;
    }
    void setReadInParts(bool inParts) override { m_inParts = inParts; }
    bool isReadOnly() const override { return m_t.kind == PgSql::Statement::Query; }
    QString errorMessage() const override { return m_error; }
    QByteArray errorState() const override { return m_state; }

    int columnCount() const override { return int(m_fields.size()); }
    QString columnName(int col) const override { return m_fields[size_t(col)].name; }
    Origin columnOrigin(int col) const override
    {
        const ResultField &f = m_fields[size_t(col)];
        if (f.table == InvalidOid)
            return {};
        const QString table = m_s->tableName(f.table);
        return {table, m_s->columns.value(f.table).value(f.column), declaredType(f.type)};
    }
    EngineValue::Type columnType(int col) const override
    {
        const int at = m_fields[size_t(col)].at;
        if (!m_result || PQgetisnull(m_result, m_row, at))
            return EngineValue::Null;
        return typeOf(PQftype(m_result, at));
    }
    qint64 columnInteger(int col) const override
    {
        const EngineValue v = value(col);
        return v.type == EngineValue::Integer ? v.integer : v.type == EngineValue::Real ? qint64(v.real) : 0;
    }
    EngineValue value(int col) const override
    {
        EngineValue v;
        read(col, v);
        return v;
    }

private:
    bool range(int i)
    {
        if (i >= 1 && i <= m_t.parameters)
            return true;
        m_error = u"参数 %1 超出范围"_s.arg(i);
        return false;
    }
    bool set(int i, QByteArray v)
    {
        if (!range(i))
            return false;
        m_values[i - 1] = std::move(v);
        m_null[size_t(i - 1)] = false;
        m_binary[size_t(i - 1)] = 0;
        return true;
    }

    void read(int col, EngineValue &v) const
    {
        v = EngineValue();
        const int at = m_fields[size_t(col)].at;
        if (!m_result || PQgetisnull(m_result, m_row, at))
            return;
        const Oid t = PQftype(m_result, at);
        const char *text = PQgetvalue(m_result, m_row, at);
        switch (typeOf(t)) {
        case EngineValue::Integer:
            v.type = EngineValue::Integer;
            v.integer = t == BoolOid ? (text[0] == 't' ? 1 : 0) : std::strtoll(text, nullptr, 10);
            break;
        case EngineValue::Real:
            v.type = EngineValue::Real;
            v.real = std::strtod(text, nullptr);
            break;
        case EngineValue::Blob: {
            size_t n = 0;
            unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &n);
            auto &keep = m_blobs[col];
            keep = QByteArray(reinterpret_cast<const char *>(b), qsizetype(n));
            PQfreemem(b);
            v.type = EngineValue::Blob;
            v.bytes = keep.constData();
            v.size = int(keep.size());
            break;
        }
        default:
            v.type = EngineValue::Text;
            v.bytes = text;
            v.size = PQgetlength(m_result, m_row, at);
        }
    }

    bool failed(PGresult *r)
    {
        if (r && !m_s->ok(r)) {
        } else if (!r) {
            m_s->setFailure(nullptr);
        }
        m_error = m_s->error;
        m_state = m_s->state;
        if (r)
            PQclear(r);
        m_failed = true;
        return false;
    }

    bool execute()
    {
        m_s->interrupted = false;
        m_s->freshen();
        if (!m_s->connected() && !m_s->reconnect()) {
            m_s->setFailure(nullptr);
            return failed(nullptr);
        }
        if (m_epoch == m_s->epoch && m_shape != m_s->shape && !m_name.isEmpty()) {
            // The tables changed shape since it was prepared: what it gives may have too.
            m_s->closing << std::exchange(m_name, {});
            m_epoch = ~quint64(0);
        }
        if (m_epoch != m_s->epoch) {
            // The session was connected again: prepared anew.
            try {
                prepare();
            } catch (const DbError &) {
                return failed(nullptr);
            }
        }
        PGconn *c = m_s->conn;
        QVarLengthArray<const char *, 32> values(m_t.parameters);
        QVarLengthArray<int, 32> lengths(m_t.parameters);
        for (int i = 0; i < m_t.parameters; ++i) {
            values[i] = m_null[size_t(i)] ? nullptr : m_values[i].constData();
            lengths[i] = int(m_values[i].size());
        }
        const bool inTransaction = PQtransactionStatus(c) != PQTRANS_IDLE;
        m_row = 0;
        if (m_t.kind == PgSql::Statement::Query && inTransaction && m_inParts) {
            // A list in a transaction (a snapshot's, or the writing one's): read in batches
            // through a cursor of the transaction.
            const QByteArray cursor = "odvc" + QByteArray::number(++m_s->cursors);
            // Declared and its first batch fetched in one round trip.
            const QByteArray sql = "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + m_t.text;
            const QByteArray first = "FETCH " + QByteArray::number(FirstBatch) + " FROM " + cursor;
            std::vector<PGresult *> r = m_s->pipeline(2, [&] {
                return PQsendQueryParams(c, sql.constData(), m_t.parameters, nullptr, values.data(), lengths.data(),
                                         m_binary.data(), 0)
                       && PQsendQueryParams(c, first.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            });
            if (r.empty())
                return failed(nullptr);
            if (!m_s->ok(r[0])) {
                PQclear(r[1]);
                return failed(r[0]);
            }
            PQclear(r[0]);
            m_cursor = cursor;
            if (!m_s->ok(r[1]))
                return failed(r[1]);
            if (m_result)
                PQclear(m_result);
            m_result = r[1];
            m_row = 0;
            m_lastBatch = PQntuples(m_result) < FirstBatch;
            m_batch = LaterBatch;
            return true;
        }
        if (m_name.isEmpty()) {
            static const QRegularExpression shape(u"^\\s*(CREATE|ALTER|DROP)\\b"_s, QRegularExpression::CaseInsensitiveOption);
            if (QString::fromUtf8(m_t.text.left(16)).contains(shape)) {
                m_s->forgetKept();
                ++m_s->shape;
            }
            if (!PQsendQuery(c, m_t.text.constData()))
                return failed(nullptr);
        } else if (!PQsendQueryPrepared(c, m_name.constData(), m_t.parameters, values.data(), lengths.data(),
                                        m_binary.data(), 0)) {
            return failed(nullptr);
        }
        PGresult *r = m_s->wait();
        if (!m_s->ok(r))
            return failed(r);
        const char *tuples = PQcmdTuples(r);
        m_s->changes = m_t.kind == PgSql::Statement::Query ? 0 : std::atoi(tuples);
        if (m_t.kind != PgSql::Statement::Query)
            m_s->totalChanges += m_s->changes;
        if (m_t.returnsId) {
            if (PQntuples(r) > 0)
                m_s->lastInsertId = std::strtoll(PQgetvalue(r, PQntuples(r) - 1, 0), nullptr, 10);
            PQclear(r);
            return true;
        }
        m_result = r;
        return true;
    }

    bool fetch()
    {
        const QByteArray sql = "FETCH " + QByteArray::number(m_batch) + " FROM " + m_cursor;
        if (!PQsendQuery(m_s->conn, sql.constData()))
            return failed(nullptr);
        PGresult *r = m_s->wait();
        if (!m_s->ok(r))
            return failed(r);
        if (m_result)
            PQclear(m_result);
        m_result = r;
        m_row = 0;
        m_lastBatch = PQntuples(r) < m_batch;
        m_batch = LaterBatch;
        return true;
    }

    void closeCursor()
    {
        if (m_cursor.isEmpty())
            return;
        const QByteArray cursor = std::exchange(m_cursor, {});
        // A cursor ends with its transaction; one read to its end is left to it, one still
        // open is closed now.
        if (m_lastBatch)
            return;
        if (m_epoch != m_s->epoch || !m_s->connected() || PQtransactionStatus(m_s->conn) != PQTRANS_INTRANS)
            return;
        const QByteArray sql = "CLOSE " + cursor;
        if (PQsendQuery(m_s->conn, sql.constData()))
            PQclear(m_s->wait());
    }

    std::shared_ptr<PgEngine::Session> m_s;
    PgSql::Statement m_t;
    QByteArray m_name;
    quint64 m_epoch = 0;
    quint64 m_shape = 0;
    std::vector<ResultField> m_fields;
    QList<QByteArray> m_values;
    std::vector<bool> m_null;
    std::vector<int> m_binary;
    PGresult *m_result = nullptr;
    int m_row = 0;
    bool m_started = false;
    bool m_failed = false;
    QByteArray m_cursor;
    bool m_inParts = false;
    int m_batch = FirstBatch;
    bool m_lastBatch = false;
    QString m_error;
    QByteArray m_state;
    mutable QHash<int, QByteArray> m_blobs;
};
} // namespace

// ---- the engine ----

std::unique_ptr<PgEngine> PgEngine::connect(const QString &conninfo)
{
    if (const QString why = tlsProblem(conninfo); !why.isEmpty())
        throw DbError(why, {}, "08004");
    std::unique_ptr<PgEngine> e(new PgEngine);
    e->m_s = std::make_shared<Session>();
    e->m_s->conninfo = conninfo;
    e->m_s->connect();
    return e;
}

PgEngine::~PgEngine() = default;

pg_conn *PgEngine::nativeHandle(Engine *session)
{
    auto *e = dynamic_cast<PgEngine *>(session);
    return e ? e->m_s->conn : nullptr;
}

QString PgEngine::hostOf(const QString &conninfo)
{
    const QByteArray info = conninfo.toUtf8();
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(info.constData(), &err);
    if (!opts) {
        if (err)
            PQfreemem(err);
        return conninfo;
    }
    QString host, db;
    for (PQconninfoOption *o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        if (std::strcmp(o->keyword, "host") == 0 || (host.isEmpty() && std::strcmp(o->keyword, "hostaddr") == 0))
            host = QString::fromUtf8(o->val);
        else if (std::strcmp(o->keyword, "dbname") == 0)
            db = QString::fromUtf8(o->val);
    }
    PQconninfoFree(opts);
    if (host.isEmpty())
        host = u"localhost"_s;
    return db.isEmpty() ? host : host + u'/' + db;
}

namespace {
// keyword -> value of a connection string; empty when it does not parse.
QHash<QByteArray, QString> optionsOf(const QString &conninfo, QHash<QByteArray, QByteArray> *envvars = nullptr)
{
    QHash<QByteArray, QString> out;
    const QByteArray info = conninfo.toUtf8();
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(info.constData(), &err);
    if (!opts) {
        if (err)
            PQfreemem(err);
        return out;
    }
    for (PQconninfoOption *o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        out.insert(QByteArray(o->keyword), QString::fromUtf8(o->val));
        if (envvars && o->envvar)
            envvars->insert(QByteArray(o->keyword), QByteArray(o->envvar));
    }
    PQconninfoFree(opts);
    return out;
}

bool onThisMachine(const QString &host, const QString &hostaddr)
{
    // No host: libpq's default, the local socket.
    if (host.isEmpty() && hostaddr.isEmpty())
        return true;
    const QStringList hosts = host.split(u',');
    const QStringList addrs = hostaddr.split(u',');
    for (qsizetype i = 0; i < std::max(hosts.size(), addrs.size()); ++i) {
        const QString h = hosts.value(i).trimmed();
        const QString a = addrs.value(i).trimmed();
        // A socket folder, or localhost without an address that leads elsewhere.
        if (h.startsWith(u'/') || h.startsWith(u'@'))
            continue;
        if (h == u"localhost"_s && (a.isEmpty() || a == u"127.0.0.1"_s || a == u"::1"_s))
            continue;
        return false;
    }
    return true;
}
} // namespace

QString PgEngine::tlsProblem(const QString &conninfo)
{
    const QHash<QByteArray, QString> o = optionsOf(conninfo);
    if (o.isEmpty())
        return {};   // libpq says what is wrong with it when it connects
    if (onThisMachine(o.value("host"), o.value("hostaddr")))
        return {};
    const QString mode = o.value("sslmode", qEnvironmentVariable("PGSSLMODE"));
    if (mode == u"verify-full"_s || mode == u"verify-ca"_s)
        return {};
    return u"不能连接数据库服务器 %1：连接没有核对服务器证书的加密（TLS）。请在 ordavin.ini 的 [database] 中加上 "
           u"sslmode=verify-full，并用 sslrootcert= 指明签发服务器证书的根证书文件。"_s
        .arg(hostOf(conninfo));
}

QString PgEngine::tlsNote(const QString &conninfo)
{
    const QHash<QByteArray, QString> o = optionsOf(conninfo);
    if (o.value("sslmode", qEnvironmentVariable("PGSSLMODE")) == u"verify-ca"_s
        && !onThisMachine(o.value("host"), o.value("hostaddr")))
        return u"（sslmode=verify-ca 只核对证书的签发机构，不核对主机名；建议改用 verify-full）"_s;
    return {};
}

QList<QPair<QString, QString>> PgEngine::environmentOf(const QString &conninfo)
{
    QHash<QByteArray, QByteArray> vars;
    const QHash<QByteArray, QString> o = optionsOf(conninfo, &vars);
    QList<QPair<QString, QString>> out;
    for (auto it = o.cbegin(); it != o.cend(); ++it)
        if (vars.contains(it.key()))
            out << qMakePair(QString::fromLatin1(vars.value(it.key())), it.value());
    return out;
}

QByteArray PgEngine::scramVerifier(Engine *session, const QString &role, const QString &password)
{
    PGconn *c = nativeHandle(session);
    if (!c)
        return {};
    char *v = PQencryptPasswordConn(c, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!v)
        throw DbError(QString::fromUtf8(PQerrorMessage(c)).trimmed());
    QByteArray out(v);
    PQfreemem(v);
    return out;
}

QString PgEngine::location() const { return hostOf(m_s->conninfo) + tlsNote(m_s->conninfo); }

std::unique_ptr<EngineStatement> PgEngine::prepare(const QByteArray &utf8, qsizetype *used)
{
    PgSql::Statement t = PgSql::translate(utf8, m_s->functionNames);
    if (used)
        *used = t.used;
    if (t.kind == PgSql::Statement::Empty)
        return nullptr;
    m_s->freshen();
    if (!m_s->connected()) {
        m_s->setFailure(nullptr);
        throw DbError(m_s->error, {}, m_s->state);
    }
    auto st = std::make_unique<PgStatement>(m_s, std::move(t));
    st->prepare();
    return st;
}

qint64 PgEngine::lastInsertId() const { return m_s->lastInsertId; }
int PgEngine::changes() const { return m_s->changes; }
qint64 PgEngine::totalChanges() const { return m_s->totalChanges; }
QString PgEngine::errorMessage() const { return m_s->error; }
QByteArray PgEngine::errorState() const { return m_s->state; }

void PgEngine::begin(int depth)
{
    if (depth == 0)
        m_s->freshen();
    m_s->closeUnused();
    m_s->run(depth == 0 ? QByteArray("BEGIN") : "SAVEPOINT sp" + QByteArray::number(depth));
    if (depth == 0)
        m_s->transaction = true;
}

void PgEngine::commit(int depth)
{
    if (depth == 0) {
        // A transaction that failed on the server is rolled back by its COMMIT: that is
        // no commit.
        const bool failedBefore = m_s->connected() && PQtransactionStatus(m_s->conn) == PQTRANS_INERROR;
        // Whatever COMMIT answers, the transaction is over (committed, or gone with a lost
        // connection).
        m_s->transaction = false;
        m_s->run("COMMIT");
        if (failedBefore)
            throw DbError(u"事务已失败，未保存任何内容"_s, u"COMMIT"_s, "25P02");
        return;
    }
    m_s->run("RELEASE sp" + QByteArray::number(depth));
}

void PgEngine::rollback(int depth)
{
    if (depth == 0) {
        m_s->transaction = false;
        if (m_s->connected())
            m_s->run("ROLLBACK");
        return;
    }
    const QByteArray n = QByteArray::number(depth);
    m_s->run("ROLLBACK TO sp" + n + "; RELEASE sp" + n);
}

bool PgEngine::inTransaction() const
{
    if (!m_s->connected())
        return m_s->transaction;   // lost in it: still to be rolled back
    return PQtransactionStatus(m_s->conn) != PQTRANS_IDLE && !m_s->snapshot;
}

std::unique_ptr<Engine> PgEngine::openReader()
{
    try {
        std::unique_ptr<PgEngine> r = connect(m_s->conninfo);
        return r;
    } catch (const DbError &) {
        return nullptr;
    }
}

void PgEngine::beginSnapshot()
{
    m_s->freshen();
    if (m_s->snapshot || !m_s->connected())
        return;
    try {
        m_s->closeUnused();
        // Not READ ONLY: a search function registered while a list holds the snapshot is
        // still defined on the session (a temporary function; nothing else is written).
        m_s->run("BEGIN ISOLATION LEVEL REPEATABLE READ");
        m_s->snapshot = true;
    } catch (const DbError &) {
    }
}

void PgEngine::endSnapshot()
{
    if (!m_s->snapshot)
        return;
    m_s->snapshot = false;
    try {
        if (!m_s->connected())
            return;
        // A failed snapshot's COMMIT rolls it back, with any function defined in it.
        const bool failed = PQtransactionStatus(m_s->conn) == PQTRANS_INERROR;
        m_s->run("COMMIT");
        if (failed)
            for (const SearchFunction &f : m_s->functions)
                m_s->define(f);
    } catch (const DbError &) {
    }
}

QString PgEngine::rowIdColumn() const { return u"id"_s; }

void PgEngine::addSearchFunction(const SearchFunction &f)
{
    const QByteArray name = f.name.toUtf8().toLower();
    for (qsizetype i = 0; i < m_s->functions.size(); ++i)
        if (m_s->functions[i].name.compare(f.name, Qt::CaseInsensitive) == 0)
            m_s->functions.removeAt(i--);
    m_s->functions << f;
    m_s->functionNames.insert(name);
    m_s->define(f);
}

void PgEngine::setProgressTick(int steps, int (*tick)(void *), void *context)
{
    m_s->progress = {steps, tick, context};
}

void PgEngine::interrupt()
{
    m_s->interrupted = true;
    m_s->sendCancel();
}

bool PgEngine::checkIntegrity()
{
    m_s->run("SELECT 1");
    return true;
}

bool PgEngine::hasTable(const QString &name)
{
    const QByteArray n = name.toUtf8();
    const char *values[] = {n.constData()};
    PGresult *r = PQexecParams(m_s->conn, "SELECT to_regclass($1) IS NOT NULL", 1, nullptr, values, nullptr,
                               nullptr, 0);
    const bool good = m_s->ok(r);
    const bool found = good && PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    if (!good)
        throw DbError(m_s->error, {}, m_s->state);
    return found;
}

void PgEngine::copyTo(const QString &, const QByteArray &)
{
    throw DbError(u"数据库服务器上的数据由服务器的备份工具复制"_s);
}

std::unique_ptr<Keeping> PgEngine::keeping(Connection &c, const Keeping::Program &program)
{
    return serverKeeping(c, program);
}

bool PgEngine::reconnect() { return m_s->reconnect(); }
