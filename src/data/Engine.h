#pragma once
#include "Keeping.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The storage engine behind the data layer. Only src/data talks to an engine, and only
// through these classes: Connection, Dataset, Statement and the services beside them use
// nothing else. Two engines implement them: SqlCipherEngine, the encrypted file (the
// default), and PgEngine, a PostgreSQL server; Engine::open chooses between them.
//
// An Engine is one session on the database (a handle, a connection of the engine's own):
// the writing one the Connection opens, and reading ones for snapshots and for work on
// another thread. A session is used by one thread at a time.

// The comment a server engine's own columns carry in its catalogue (a row identity for a
// table that has none, the counter's name on pending lines).
inline constexpr const char *ServerOnlyColumn = "server only: not in the shop file";

// A value of a result column as the engine holds it. Text (UTF-8) and bytes stay valid
// until the statement steps again or is reset.
struct EngineValue {
    enum Type : quint8 { Null, Integer, Real, Text, Blob };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    const char *bytes = nullptr;
    int size = 0;
};

// One prepared statement: bind, step, read the columns of the row, reset and again.
class EngineStatement {
public:
    enum Step { Row, Done, Failed };
    virtual ~EngineStatement() = default;

    // Parameters count from 1; a named one (":txm", "@jf", "$bz") is found by its name
    // with its sign, 0 when there is none. A bind that is refused returns false and
    // errorMessage() says why. Texts and bytes are copied unless `copy` is false, when
    // they must stay as they are until the statement is reset.
    virtual int parameterCount() const = 0;
    virtual int parameterIndex(const QByteArray &name) const = 0;
    virtual bool bindNull(int index) = 0;
    virtual bool bindInteger(int index, qint64 v) = 0;
    virtual bool bindReal(int index, double v) = 0;
    virtual bool bindText(int index, const char *utf8, int size, bool copy = true) = 0;
    virtual bool bindBlob(int index, const void *data, int size, bool copy = true) = 0;
    virtual void clearBindings() = 0;

    // Row: a row is there to read. Done: the result is complete. Failed: errorMessage()
    // says why; reset() makes it ready to run again.
    virtual Step step() = 0;
    virtual void reset() = 0;
    // A result read a part at a time as it is shown (a list that may be long): the engine
    // may fetch it in batches. Any other result is read whole when the statement runs (a
    // posting's lookups), the fewest round trips to a server.
    virtual void setReadInParts(bool) {}
    // Whether running it changes nothing in the database.
    virtual bool isReadOnly() const = 0;
    virtual QString errorMessage() const = 0;
    // The engine's code of the last failure (a server's SQLSTATE: "40001" a serialization
    // failure, "40P01" a deadlock, "23505" a duplicate key, "08…" the connection lost);
    // empty when the engine has none.
    virtual QByteArray errorState() const { return {}; }

    // The result's columns, from 0. A column an engine adds to a table of its own (marked
    // with ServerOnlyColumn) is left out where it comes under its own name (through `*`);
    // under another name (`id AS __rid__`) it is a column like any other.
    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    // Where a result column comes from: its table and that table's column (both empty for
    // a computed one) and the type the column was declared with.
    struct Origin {
        QString table;
        QString column;
        QByteArray declaredType;
    };
    virtual Origin columnOrigin(int col) const = 0;
    virtual EngineValue::Type columnType(int col) const = 0;
    virtual qint64 columnInteger(int col) const = 0;
    virtual EngineValue value(int col) const = 0;
    // Columns [from, from + count) of the row at once: one call a row for a reader of
    // whole rows.
    virtual void values(int from, int count, EngineValue *out) const
    {
        for (int c = 0; c < count; ++c)
            out[c] = value(from + c);
    }
};

// A table-valued function `name(arg1, …)` of one column of ids that the statements of
// every session of a connection may use (a search that a service answers from memory).
// `answer` gives the ids where it can (arguments as text; null arguments are not given to
// it); otherwise the engine runs `fallback`, its arguments bound to ?1, ?2, …, on the
// session the statement runs on (so inside a transaction it sees the work not yet
// committed). An engine that cannot host such a function defines it by the fallback.
struct SearchFunction {
    QString name;
    int arguments = 0;
    QString fallback;
    std::function<std::optional<std::vector<qint64>>(const QStringList &arguments)> answer;
};

// Told of changes to the watched columns of a table, on the writing session: a change was
// made (inside the open transaction, or in a statement of its own), the work holding it was
// committed, or rolled back.
class ChangeWatch {
public:
    virtual ~ChangeWatch() = default;
    virtual void changed() = 0;
    virtual void committed() = 0;
    virtual void rolledBack() = 0;
};

class Engine {
public:
    virtual ~Engine() = default;

    // Opens the database at `location` under the key, creating it when `create` is set:
    // a file path, or "server:" and a connection string for a database server (the key
    // then is not used). Throws DbError when it is missing, is not a database, the key
    // does not fit or the server does not answer. The one place that chooses the engine.
    static std::unique_ptr<Engine> open(const QString &location, const QByteArray &key, bool create);

    // Statements. The first statement of the text is prepared; `used` (when given) tells
    // how many of the text's bytes it took. nullptr when the text holds only blanks and
    // comments. Throws DbError with the engine's message.
    virtual std::unique_ptr<EngineStatement> prepare(const QByteArray &utf8, qsizetype *used = nullptr) = 0;
    // The id the last insert gave, the rows the last changing statement changed, and the
    // rows changed since the session opened (a result opened at the same count reads the
    // same data).
    virtual qint64 lastInsertId() const = 0;
    virtual int changes() const = 0;
    virtual qint64 totalChanges() const = 0;
    virtual QString errorMessage() const = 0;
    // See EngineStatement::errorState.
    virtual QByteArray errorState() const { return {}; }

    // Transactions, nested: depth 0 is the transaction itself, deeper ones are its
    // savepoints. Each throws DbError.
    virtual void begin(int depth) = 0;
    virtual void commit(int depth) = 0;
    virtual void rollback(int depth) = 0;
    virtual bool inTransaction() const = 0;

    // A read-only session on the same database, for snapshots and for work on another
    // thread; nullptr when the database cannot be opened so.
    virtual std::unique_ptr<Engine> openReader() = 0;
    // A snapshot on a reading session: from begin to end, every statement on it reads the
    // database as it stood at its first read, whatever is written meanwhile.
    virtual void beginSnapshot() = 0;
    virtual void endSnapshot() = 0;
    // How much the session keeps of what it read (kibibytes), and giving it back now.
    virtual void setCacheSize(int kib) = 0;
    virtual void releaseMemory() = 0;

    // Named capabilities.
    // The column naming a row of any table, for editing a row of a result and for reading
    // rows by their ids ("rowid").
    virtual QString rowIdColumn() const = 0;
    // Whether the engine would sort the statement's whole result in a store of its own
    // (no index gives the order): the caller then sorts the keys itself.
    virtual bool sortsWholeResult(const QString &sql) = 0;
    // The search function on this session.
    virtual void addSearchFunction(const SearchFunction &f) = 0;
    // Calls tick(context) every `steps` steps of a running statement (roughly, engine
    // work units); a tick answering non-zero stops the statement, which then fails as a
    // rejected one does. A null tick removes it.
    virtual void setProgressTick(int steps, int (*tick)(void *), void *context) = 0;
    // Stops the statement running on this session as soon as it can (it then fails as a
    // rejected one does). The one call that may come from another thread.
    virtual void interrupt() = 0;
    // The size of the database's pages in bytes (a file made now: 4,096; older: 1,024).
    virtual int pageSize() const = 0;
    // Tells `watch` of inserts and deletes in the table and updates of those columns;
    // false when the engine cannot.
    virtual bool watchChanges(const QString &table, const QStringList &columns, ChangeWatch *watch) = 0;
    // The database checks itself; false when it finds damage.
    virtual bool checkIntegrity() = 0;
    virtual bool hasTable(const QString &name) = 0;
    // Everything written so far goes into the database proper (for a file, out of its
    // journal); false when a reader kept it from finishing.
    virtual bool checkpoint() = 0;
    // A complete copy of the database into an empty one at `location`, under the key, with
    // the page size of a database made now.
    virtual void copyTo(const QString &location, const QByteArray &key) = 0;
    // Keeping the database whole (backup, restore, compaction, the other counters on it),
    // the engine's own way; `c` is the connection this session writes for.
    virtual std::unique_ptr<Keeping> keeping(Connection &c, const Keeping::Program &program) = 0;
    // A database server shared by several programs (rather than a file of this program's
    // own), what it is (for messages: the server's host and database), and connecting to
    // it again after the connection was lost (false while it does not answer).
    virtual bool isServer() const { return false; }
    virtual QString location() const { return {}; }
    virtual bool reconnect() { return false; }
};
