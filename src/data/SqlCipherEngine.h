#pragma once
#include "data/Engine.h"
#include <memory>
#include <vector>

struct sqlite3;

// The encrypted file: SQLite with SQLCipher's whole-file encryption, one file opened by
// one program. What is particular to it stays here: the key and its derivation, the
// PRAGMAs, rowid, the query plans, virtual tables for the search functions, temporary
// triggers and commit hooks for the change watches, and the export for a compacted copy.
//
// A session runs on one thread at a time without the engine's own locking. The reading
// sessions are read-only handles on the same file, keyed with the key the writing one
// derived (so each one spares the costly derivation); a snapshot is such a handle's read
// transaction, which the engine begins at the first statement stepped and ends when none
// is left unfinished.
class SqlCipherEngine final : public Engine {
public:
    // Who works with the program in this run and at which counter: the file's audit
    // triggers record them (odv_operator(), odv_counter()). A server knows its session's
    // role and address itself.
    static void setActor(const QString &operatorName, const QString &counter);
    // Opens the file (see Engine::open). Throws DbError.
    static std::unique_ptr<SqlCipherEngine> openFile(const QString &path, const QByteArray &key, bool create);
    ~SqlCipherEngine() override;

    // The engine's own handle of a session of this kind, for the benchmarks that measure
    // the bare engine beside the program; nullptr for a session of another kind.
    static sqlite3 *nativeHandle(Engine *session);
    // How long a commit waits for the disk on a session of this kind (nothing for another):
    // Full, until it would survive a power cut (a journal of bills that exist nowhere
    // else); Normal, the default, until it would survive the program's crash; None, not
    // at all (a file that can be made again). Throws DbError.
    enum class Durability { None, Normal, Full };
    static void setDurability(Engine *session, Durability d);

    std::unique_ptr<EngineStatement> prepare(const QByteArray &utf8, qsizetype *used = nullptr) override;
    qint64 lastInsertId() const override;
    int changes() const override;
    qint64 totalChanges() const override;
    QString errorMessage() const override;

    void begin(int depth) override;
    void commit(int depth) override;
    void rollback(int depth) override;
    bool inTransaction() const override;

    std::unique_ptr<Engine> openReader() override;
    void beginSnapshot() override {}   // the read transaction begins at the first step
    void endSnapshot() override {}     // and ends when the last statement on it is done
    void setCacheSize(int kib) override;
    void releaseMemory() override;

    QString rowIdColumn() const override;
    bool sortsWholeResult(const QString &sql) override;
    void addSearchFunction(const SearchFunction &f) override;
    void setProgressTick(int steps, int (*tick)(void *), void *context) override;
    void interrupt() override;
    int pageSize() const override { return m_pageSize; }
    bool watchChanges(const QString &table, const QStringList &columns, ChangeWatch *watch) override;
    bool checkIntegrity() override;
    bool hasTable(const QString &name) override;
    bool checkpoint() override;
    void copyTo(const QString &location, const QByteArray &key) override;
    std::unique_ptr<Keeping> keeping(Connection &c, const Keeping::Program &program) override;

private:
    SqlCipherEngine() = default;
    void open(const QString &path, const QByteArray &key, bool create);
    // Statements of the engine's own; both throw DbError.
    void run(const char *sql);
    qint64 integer(const char *sql);   // the first column of the first row

    sqlite3 *m_db = nullptr;
    QString m_path;
    QByteArray m_password;
    int m_pageSize = 4096;      // the file's encrypted pages (1,024 in files from before)
    QByteArray m_snapshotKey;   // the file's derived key for the readers (the password when it cannot be had)
    std::vector<ChangeWatch *> m_watches;
};
