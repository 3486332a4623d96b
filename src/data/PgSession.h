#pragma once
// The parts of the server engine its files share: a session (one server connection with
// what is kept on it) and the description of a result's columns.
#include "PgEngine.h"
#include "PgSql.h"
#include <QHash>
#include <QSet>
#include <atomic>
#include <functional>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <vector>

namespace PgTypes {
// Type oids of the server's built-in types (pg_type.h).
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, TextOid = 25,
              Float4Oid = 700, Float8Oid = 701, NumericOid = 1700;

inline EngineValue::Type typeOf(Oid t)
{
    switch (t) {
    case BoolOid: case Int8Oid: case Int2Oid: case Int4Oid: case OidOid: return EngineValue::Integer;
    case Float4Oid: case Float8Oid: case NumericOid: return EngineValue::Real;
    case ByteaOid: return EngineValue::Blob;
    default: return EngineValue::Text;
    }
}

inline QByteArray declaredType(Oid t)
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
} // namespace PgTypes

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

    void keep(const QByteArray &text, QByteArray name, std::vector<ResultField> fields);
    std::optional<Kept> takeKept(const QByteArray &text);
    // A change of the tables' shape (or another database) may change what a kept
    // statement gives: all are freed.
    void forgetKept();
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

    ~Session();

    bool connected() const { return conn && PQstatus(conn) == CONNECTION_OK; }

    // Outside a transaction, a connection the server has closed meanwhile (a restart, say)
    // is noticed before the next statement is sent, and made again: the statement then
    // runs on the new one instead of failing.
    void freshen();

    // A connection lost outside any transaction is made again when the server answers.
    bool reconnect();

    void connect();

    void adopt(PGconn *c);

    void setFailure(const PGresult *r);

    // Commands queued by `send` (with PQsend…) and sent in one round trip: the result of each,
    // in order, for the caller to free; empty when the connection cannot take them.
    std::vector<PGresult *> pipeline(int commands, const std::function<bool()> &send);

    // Waits for the result of what was sent, ticking the progress function meanwhile; a
    // tick answering non-zero cancels the statement. nullptr when the connection failed.
    // Every result but the last is dropped.
    PGresult *wait();

    void sendCancel();

    // The result of a statement sent; false (failure noted) when it failed.
    bool ok(PGresult *r);

    // Statements of the engine's own. Throws DbError.
    void run(const QByteArray &sql);

    [[noreturn]] void fail(const QByteArray &sql);

    // Frees the prepared statements no longer used, when the session is not busy and not
    // in a failed transaction.
    void closeUnused();

    void define(const SearchFunction &f);

    // Whether a result column is one of the server's own columns under its own name.
    bool ownColumn(Oid table, int column, const QString &resultName);

    QString tableName(Oid table);
};

// A statement of the text on the session, prepared there (see PgEngine::prepare).
std::unique_ptr<EngineStatement> prepareStatement(const std::shared_ptr<PgEngine::Session> &s, PgSql::Statement t);
