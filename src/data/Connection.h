#pragma once
#include "DbError.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Dataset;
class Statement;

// The one connection to the shop's encrypted database file (ADOC1). Every statement
// runs on the user-interface thread, one at a time. A rejected statement throws DbError
// with the engine's message.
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
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // The size of the file's encrypted pages: 4,096 for every file made now, 1,024 for a
    // file from before (compaction moves such a file to the new size).
    int pageSize() const { return m_pageSize; }
    static constexpr int NewPageSize = 4096;
    sqlite3 *handle() const { return m_db; }

    // Runs one or more changing statements; returns the rows changed by the last.
    int exec(const QString &sql);
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString &sql);
    // Existence test: true when the select returns at least one row.
    bool exists(const QString &sql);
    // Whole result as rows of values (small results only).
    QList<QVariantList> rows(const QString &sql);
    qint64 lastInsertRowid() const;
    int changes() const;

    // The engine's own handles, for this folder's code (Dataset, Statement) and the
    // benchmarks' bare-engine side; everything else goes through Statement.
    // Prepared statements kept for the run, keyed by their text.
    sqlite3_stmt *cached(const QString &sql);
    // Prepares a statement the caller finalizes. Throws DbError.
    sqlite3_stmt *prepare(const QString &sql, QString *tail = nullptr);

    // Where a result is read lazily from. With no transaction open it is a read-only
    // connection to the same file whose read transaction keeps the state the result was
    // opened on, so writes here never wait for the rows nobody has read. Results opened
    // at the same state share one. nullptr: read through this connection (inside a
    // transaction, where the work not yet committed must be seen).
    struct Snapshot;
    Snapshot *openSnapshot();
    void releaseSnapshot(Snapshot *s);
    sqlite3_stmt *prepareOn(Snapshot *s, const QString &sql);
    // Around a read that passes each page once (the keys of a whole table): the snapshot
    // keeps only a few pages meanwhile, and gives them back after, rather than fill its
    // cache with pages nobody reads again.
    void readOnce(Snapshot *s, bool once);
    [[noreturn]] void fail(const QString &sql = {}) const;

    // Work kept beside the connection while it is open (an in-memory copy of search texts,
    // say): told of each engine handle once it is keyed and set up (the writing one, then
    // each snapshot as it is made), and told before the connection closes, so that it can
    // stop what it runs on handles of its own. An extension added to an open connection
    // is told of the handles already open.
    class Extension {
    public:
        virtual ~Extension() = default;
        virtual void opened(sqlite3 *db, bool writer) = 0;
        virtual void closing() = 0;
    };
    void addExtension(Extension *e);
    void removeExtension(Extension *e);
    // A new read-only handle on the file, keyed as the snapshots are (for them, and for
    // work on another thread); nullptr when the file cannot be opened so. The caller closes
    // it (sqlite3_close_v2).
    sqlite3 *openReader();

    // Transactions nest through savepoints; see Transaction.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // A dataset that wrote inside a transaction is refreshed when that work is rolled back.
    void noteWrite(Dataset *ds);
    void forget(Dataset *ds);
    // Datasets still reading their result lazily. Those reading through this connection
    // itself read the rest before every write (exec, a dataset's post or delete, a
    // transaction); those reading from a snapshot need nothing. Either way what a dataset
    // holds is the result as it stood when it was opened.
    void notePending(Dataset *ds, bool pending);
    void flushPending();

    // Reads a column of the current row of a stepped statement as this program's value:
    // REAL -> Decimal (four decimals), INTEGER -> qlonglong, TEXT -> QString, NULL -> invalid.
    static QVariant columnValue(sqlite3_stmt *st, int col);
    // Binds a value (QString, Decimal, integers, doubles, null) to a parameter (1-based).
    static void bindValue(sqlite3_stmt *st, int index, const QVariant &v);

private:
    friend class Statement;
    // The cached statement of the text for a Statement, or a fresh one of its own
    // (owned) while the cached one is in use by another.
    sqlite3_stmt *acquire(const QString &sql, bool &owned);
    void release(sqlite3_stmt *st, bool owned);
    // Changes whenever the connection closes: statements of an older generation are gone.
    quint64 generation() const { return m_generation; }

    static sqlite3 *connect(const QString &path, int flags);
    std::vector<Extension *> m_extensions;
    sqlite3 *m_db = nullptr;
    QString m_path;
    QByteArray m_password;
    int m_pageSize = NewPageSize;
    QByteArray m_snapshotKey;   // the file's derived key (the password when it cannot be had)
    std::vector<std::unique_ptr<Snapshot>> m_snapshots;
    qint64 m_execWrites = 0;   // changing statements run through exec (also those changing no row)
    QHash<QString, sqlite3_stmt *> m_cache;
    QSet<sqlite3_stmt *> m_busy;
    quint64 m_generation = 0;
    int m_depth = 0;
    QSet<Dataset *> m_touched;
    QSet<Dataset *> m_pending;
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
