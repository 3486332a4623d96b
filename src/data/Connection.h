#pragma once
#include "DbError.h"
#include "data/Engine.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Statement;

// What the connection asks of a result read from it (a dataset), without knowing its type.
class ResultObserver {
public:
    // A write is about to run: a result still read lazily through the writing session
    // itself reads the rest now, so that it keeps the rows as they stood when it was
    // opened. One reading from a snapshot needs nothing.
    virtual void writeComing() = 0;
    // Work the result wrote was rolled back: it reads again what is really stored.
    virtual void writeUndone() = 0;
    // The connection closes: a statement still being read goes now.
    virtual void connectionClosing() = 0;

protected:
    ~ResultObserver() = default;
};

// The one connection to the shop's database (connection), over the engine's writing session.
// Every statement runs on the user-interface thread, one at a time. A rejected statement
// throws DbError with the engine's message.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file (or creates it when create is true) under the key. Throws
    // DbError when the file is missing, is not a database or the key does not fit.
    void open(const QString &path, const QByteArray &key, bool create = false);
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    QString path() const { return m_path; }
    // The writing session, for this folder's code and the benchmarks' bare-engine side;
    // nullptr while closed. Everything else goes through Statement and Dataset.
    Engine *engine() const { return m_engine.get(); }
    // The size of the file's encrypted pages: 4,096 for every file made now, 1,024 for a
    // file from before (compaction moves such a file to the new size).
    int pageSize() const;
    static constexpr int NewPageSize = 4096;

    // Runs one or more changing statements; returns the rows changed by the last. With
    // values, the text is one statement and they are bound to its parameters in order.
    int exec(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Existence test: true when the select returns at least one row.
    bool exists(const QString &sql, const QVariantList &values = {});
    // Whole result as rows of values (small results only).
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {});
    qint64 lastInsertRowid() const;
    int changes() const;

    // Prepared statements kept for the run, keyed by their text (this folder's code).
    EngineStatement *cached(const QString &sql);
    // Prepares a statement of the caller's own; nullptr when the text holds no statement.
    // Throws DbError.
    std::unique_ptr<EngineStatement> prepare(const QString &sql, QString *tail = nullptr);

    // Where a result is read lazily from. With no transaction open it is a reading session
    // on the same database whose snapshot keeps the state the result was opened on, so
    // writes here never wait for the rows nobody has read. Results opened at the same
    // state share one. nullptr: read through the writing session (inside a transaction,
    // where the work not yet committed must be seen).
    struct Snapshot;
    Snapshot *openSnapshot();
    void releaseSnapshot(Snapshot *s);
    std::unique_ptr<EngineStatement> prepareOn(Snapshot *s, const QString &sql);
    // The session a snapshot reads from (the writing one for nullptr).
    Engine *sessionOf(Snapshot *s) const;
    // Around a read that passes each page once (the keys of a whole table): the snapshot
    // keeps only a few pages meanwhile, and gives them back after, rather than fill its
    // cache with pages nobody reads again.
    void readOnce(Snapshot *s, bool once);
    [[noreturn]] void fail(const QString &sql = {}) const;

    // Work kept beside the connection while it is open (an in-memory copy of search texts,
    // say): told once the database is open, and before the connection closes, so that it
    // can stop what it runs on sessions of its own. An extension added to an open
    // connection is told at once.
    class Extension {
    public:
        virtual ~Extension() = default;
        virtual void opened() = 0;
        virtual void closing() = 0;
    };
    void addExtension(Extension *e);
    void removeExtension(Extension *e);
    // A new read-only session on the database (for work on another thread); nullptr when
    // the database cannot be opened so.
    std::unique_ptr<Engine> openReader();
    // A search function on every session of the connection, those open and those to come
    // (see SearchFunction); given again by name, it replaces the one of that name.
    void addSearchFunction(const SearchFunction &f);
    // A progress tick on every session of the connection, those open and those to come
    // (see Engine::setProgressTick).
    void setProgressTick(int steps, int (*tick)(void *), void *context);
    void removeSearchFunction(const QString &name);
    // See Engine::watchChanges; false while closed.
    bool watchChanges(const QString &table, const QStringList &columns, ChangeWatch *watch);

    // Keeping the database file (see Engine): its own check, a table's presence, the
    // journal written into it, a compacted copy.
    bool checkIntegrity();
    bool hasTable(const QString &name);
    bool checkpoint();
    void copyTo(const QString &location, const QByteArray &key);

    // Transactions nest through savepoints; see Transaction.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // A result that wrote inside a transaction is told when that work is rolled back.
    void noteWrite(ResultObserver *r);
    void forget(ResultObserver *r);
    // Results still reading lazily: told before every write (exec, a dataset's post or
    // delete, a transaction) and when the connection closes. Either way what a dataset
    // holds is the result as it stood when it was opened.
    void notePending(ResultObserver *r, bool pending);
    void flushPending();

    // Which tables a piece of work changed, told once it is committed (a write outside a
    // transaction: once it is done), so that every list over them follows. `origin` is the
    // result that wrote it itself when it was the only writer (it holds the change
    // already), else null.
    class ChangeListener {
    public:
        virtual void tablesChanged(const QSet<QString> &tables, const void *origin) = 0;

    protected:
        ~ChangeListener() = default;
    };
    void addChangeListener(ChangeListener *l);
    void removeChangeListener(ChangeListener *l);
    // A statement is about to write `table` (lower-case; empty: nothing to tell).
    void noteChanged(const QString &table, const void *origin = nullptr);
    // The table a statement of this text writes, as noteChanged wants it.
    QString writtenTable(const QString &sql);
    // Outside a transaction: tells the listeners of what was noted, and forgets it.
    void announceChanges();

    // Reads a column of the current row of a stepped statement as this program's value:
    // REAL -> Decimal (four decimals), INTEGER -> qlonglong, TEXT -> QString, NULL -> invalid.
    static QVariant columnValue(const EngineStatement &st, int col);
    // Binds a value (QString, Decimal, integers, doubles, null) to a parameter (1-based);
    // false when the engine refuses it.
    static bool bindValue(EngineStatement &st, int index, const QVariant &v);

private:
    friend class Statement;
    // The cached statement of the text for a Statement, or a fresh one of its own
    // (owned) while the cached one is in use by another.
    EngineStatement *acquire(const QString &sql, bool &owned);
    void release(EngineStatement *st, bool owned);
    // Changes whenever the connection closes: statements of an older generation are gone.
    quint64 generation() const { return m_generation; }
    void opened(Engine &session);   // a session made: the search functions on it

    std::vector<Extension *> m_extensions;
    std::vector<SearchFunction> m_functions;
    struct {
        int steps = 0;
        int (*tick)(void *) = nullptr;
        void *context = nullptr;
    } m_progress;
    std::unique_ptr<Engine> m_engine;
    QString m_path;
    std::vector<std::unique_ptr<Snapshot>> m_snapshots;
    qint64 m_execWrites = 0;   // changing statements run through exec (also those changing no row)
    QHash<QString, EngineStatement *> m_cache;
    QSet<EngineStatement *> m_busy;
    quint64 m_generation = 0;
    int m_depth = 0;
    QSet<ResultObserver *> m_touched;
    std::vector<ChangeListener *> m_listeners;
    QSet<QString> m_changed;            // tables written by the work not yet told
    const void *m_changedBy = nullptr;  // its one writer, or nullptr
    bool m_changedByMany = false;
    QHash<QString, QString> m_writtenTables;   // table written, by statement text
    // Binds values to a statement prepared from `sql`, in order; throws DbError.
    void bindAll(EngineStatement &st, const QVariantList &values, const QString &sql) const;
    QSet<ResultObserver *> m_pending;
};

// All or nothing: the work between construction and commit() is undone when the object
// goes out of scope without commit() (also when an exception passes through).
class Transaction {
public:
    explicit Transaction(Connection &c) : m_c(c) { m_c.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
private:
    Connection &m_c;
    bool m_done = false;
};
