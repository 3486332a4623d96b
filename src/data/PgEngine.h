#pragma once
#include "data/Engine.h"
#include <memory>

struct pg_conn;

// The shop's database on a PostgreSQL server, through libpq. What is particular to it
// stays here: the connection string, the statements as the server reads them (PgSql),
// prepared statements and cursors, the search functions as functions of the session's
// own schema, and the server's error codes (SQLSTATE), kept with every failure so that a
// posting can tell a conflict to retry from a real fault.
//
// A session is one server connection. A statement steps through a result the server sent
// whole, or, inside a transaction (a snapshot on a reading session, a posting on the
// writing one), through a cursor read in batches, so that a long list is read only as far
// as it is shown and several statements may be read at once on one session.
class PgEngine final : public Engine {
public:
    // Connects (conninfo is a libpq connection string). Throws DbError naming the host
    // and the server's reason when it cannot.
    static std::unique_ptr<PgEngine> connect(const QString &conninfo);
    ~PgEngine() override;

    // The session's own connection, for the benchmarks' bare-engine side; nullptr for a
    // session of another kind.
    static pg_conn *nativeHandle(Engine *session);
    // The host (or socket folder) a connection string names, for messages.
    static QString hostOf(const QString &conninfo);
    // Why a connection string may not be used: a server off this machine reached without
    // TLS that checks its certificate. Empty when it may (a Unix socket, localhost,
    // sslmode=verify-full or verify-ca). connect() refuses with this message.
    static QString tlsProblem(const QString &conninfo);
    // What a message adds for sslmode=verify-ca (the host name is not checked); else empty.
    static QString tlsNote(const QString &conninfo);
    // The connection string as libpq's environment variables (PGHOST=…), for the server's
    // client tools: nothing of it appears on their command line.
    static QList<QPair<QString, QString>> environmentOf(const QString &conninfo);
    // A scram-sha-256 verifier of password for role, made here (the password never
    // crosses the network), as ALTER ROLE … PASSWORD takes it.
    static QByteArray scramVerifier(Engine *session, const QString &role, const QString &password);

    std::unique_ptr<EngineStatement> prepare(const QByteArray &utf8, qsizetype *used = nullptr) override;
    qint64 lastInsertId() const override;
    int changes() const override;
    qint64 totalChanges() const override;
    QString errorMessage() const override;
    QByteArray errorState() const override;

    void begin(int depth) override;
    void commit(int depth) override;
    void rollback(int depth) override;
    bool inTransaction() const override;

    std::unique_ptr<Engine> openReader() override;
    void beginSnapshot() override;
    void endSnapshot() override;
    void setCacheSize(int) override {}
    void releaseMemory() override {}

    QString rowIdColumn() const override;
    bool sortsWholeResult(const QString &) override { return false; }
    void addSearchFunction(const SearchFunction &f) override;
    void setProgressTick(int steps, int (*tick)(void *), void *context) override;
    void interrupt() override;
    int pageSize() const override { return 4096; }
    bool watchChanges(const QString &, const QStringList &, ChangeWatch *) override { return false; }
    bool checkIntegrity() override;
    bool hasTable(const QString &name) override;
    bool checkpoint() override { return true; }
    void copyTo(const QString &location, const QByteArray &key) override;
    std::unique_ptr<Keeping> keeping(Connection &c, const Keeping::Program &program) override;
    bool isServer() const override { return true; }
    QString location() const override;
    bool reconnect() override;

    struct Session;

private:
    PgEngine() = default;
    std::shared_ptr<Session> m_s;
};
