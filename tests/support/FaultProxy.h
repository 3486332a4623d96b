#pragma once
#include <QProcess>
#include <QString>

// The fault proxy (build/bin/faultproxy) between a test's connections and the test server:
// a connection string through it, and the faults it makes on demand. The proxy ends with
// the object.
class FaultProxy {
public:
    // Started in front of the server a libpq connection string names (a socket folder or
    // host and port); isRunning() false when it could not be.
    explicit FaultProxy(const QString &serverConninfo);
    ~FaultProxy();
    FaultProxy(const FaultProxy &) = delete;
    FaultProxy &operator=(const FaultProxy &) = delete;

    bool isRunning() const { return m_port > 0; }
    // The same connection string with its host and port the proxy's.
    QString conninfo() const { return m_conninfo; }
    int port() const { return m_port; }

    // Each answers the proxy's reply ("ok…"); "" when the proxy did not answer.
    QString delay(int upMs, int downMs);
    QString cut();
    QString refuse(bool on);
    QString blackhole(bool on);
    QString clear();
    // "ok connections <open> accepted <n> up <bytes> down <bytes>"
    QString stats();
    // The connections taken so far (from stats).
    int accepted();

    // A connection string with host and port replaced (a server's own, or the proxy's).
    static QString withHost(const QString &conninfo, const QString &host, int port);

private:
    QString command(const QString &line);
    QProcess m_process;
    int m_port = 0;
    int m_control = 0;
    QString m_conninfo;
};
