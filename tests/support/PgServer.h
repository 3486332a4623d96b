#pragma once
#include <QString>

// The test server scripts/test.sh starts (scripts/pgtest.sh): its connection string in
// ORDAVIN_TEST_PG. A test that needs it skips with a reason when it is not set, so a plain
// ctest without a server still runs everything else.
namespace PgServer {
// The connection string of the server's own database; empty when there is no server.
QString adminConninfo();
// Skips the calling test when there is no server.
#define ODV_NEED_SERVER()                                                                              \
    do {                                                                                               \
        if (PgServer::adminConninfo().isEmpty())                                                       \
            QSKIP("no test server: ORDAVIN_TEST_PG is not set (scripts/test.sh starts one)");         \
    } while (false)

// A fresh, empty database on the test server, dropped when the object goes (with every
// connection still on it).
class TempDb {
public:
    TempDb();
    ~TempDb();
    TempDb(const TempDb &) = delete;
    TempDb &operator=(const TempDb &) = delete;
    // Its libpq connection string, and the same as a location Connection opens.
    QString conninfo() const { return m_conninfo; }
    QString location() const { return QStringLiteral("server:") + m_conninfo; }
    QString name() const { return m_name; }

private:
    QString m_name;
    QString m_conninfo;
};

// A server of the test's own (a cluster in a temporary folder, on a socket there), for a
// test that stops or restarts it without disturbing the others on the shared one.
class PrivateServer {
public:
    PrivateServer();   // started; conninfo() empty when it could not be
    ~PrivateServer();
    QString conninfo() const { return m_conninfo; }
    bool restart();
    // Stopped (its sessions ended at once) and started again.
    bool stop();
    bool start();

private:
    bool pgctl(const QStringList &args);
    QString m_dir;
    QString m_conninfo;
};

// Runs one statement on the server's own database (test set-up); throws DbError.
void admin(const QString &sql);
} // namespace PgServer
