/*
 * Starts the faultproxy program from the test binary's folder in front of the server that a libpq
 * connection string names. It reads the proxy's listening and control ports from the first line it
 * prints, and rewrites the connection string to point at the proxy. Each fault call sends one text
 * line over a new loopback TCP connection to the control port and returns the trimmed reply.
 * Commands need the constructor to have read a control port; without one they return an empty
 * string. The destructor asks the proxy to quit and kills it if it is still running after two
 * seconds.
 */
#include "FaultProxy.h"
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The key=value pairs of a libpq connection string (the tests' have no quoted values).
QList<QPair<QString, QString>> pairsOf(const QString &conninfo)
{
    // Splits on spaces and cuts each part at its first '=', so a value may itself hold '='. Parts
    // with no key ("=x") or no '=' are dropped: "dbname=t port=5433" gives (dbname,t),(port,5433).
    QList<QPair<QString, QString>> out;
    for (const QString &part : conninfo.split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        if (eq > 0)
            out.append({part.left(eq), part.mid(eq + 1)});
    }
    return out;
}
} // namespace

QString FaultProxy::withHost(const QString &conninfo, const QString &host, int port)
{
    QStringList kept;
    for (const auto &[k, v] : pairsOf(conninfo))
        if (k != u"host"_s && k != u"hostaddr"_s && k != u"port"_s)
            kept << k + u'=' + v;
    // The proxy is on this machine: named localhost (TLS is not asked for there; the
    // proxy passes the bytes to the server's socket, where there is none).
    if (host == u"127.0.0.1"_s)
        kept << u"host=localhost hostaddr=127.0.0.1"_s;
    else
        kept << u"host="_s + host;
    kept << u"port="_s + QString::number(port);
    return kept.join(u' ');
}

FaultProxy::FaultProxy(const QString &serverConninfo)
{
    // Absent keys fall back to localhost:5432.
    QString host = u"localhost"_s, port = u"5432"_s;
    for (const auto &[k, v] : pairsOf(serverConninfo)) {
        if (k == u"host"_s)
            host = v;
        else if (k == u"port"_s)
            port = v;
    }
    // A host starting with '/' is a socket folder, so the target is the socket file itself:
    // host=/tmp port=5433 gives /tmp/.s.PGSQL.5433. Otherwise the target is "host:port".
    const QString target = host.startsWith(u'/') ? host + u"/.s.PGSQL."_s + port : host + u':' + port;
    m_process.setProgram(QCoreApplication::applicationDirPath() + u"/faultproxy"_s);
    m_process.setArguments({u"--target"_s, target});
    m_process.start();
    // On a start or first-line timeout m_port stays 0, so isRunning() reports false and m_conninfo
    // stays empty.
    if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
        return;
    // "listen <port> control <port>"
    const QStringList words = QString::fromLatin1(m_process.readLine()).split(u' ', Qt::SkipEmptyParts);
    // With fewer than four words both ports stay 0, so later commands send nothing.
    if (words.size() < 4)
        return;
    m_port = words[1].toInt();
    // trimmed() drops the newline that readLine keeps on the last word.
    m_control = words[3].trimmed().toInt();
    m_conninfo = withHost(serverConninfo, u"127.0.0.1"_s, m_port);
}

FaultProxy::~FaultProxy()
{
    // Skips the quit command when the process never started or has already ended.
    if (m_process.state() == QProcess::NotRunning)
        return;
    command(u"quit"_s);
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString FaultProxy::command(const QString &line)
{
    // With no control port read, no socket is opened and the reply is empty.
    if (m_control <= 0)
        return {};
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(m_control));
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
        const QByteArray out = line.toLatin1() + '\n';
        if (::write(fd, out.constData(), size_t(out.size())) == out.size()) {
            char buf[256];
            // Reads until the reply ends in a newline. Each wait is at most 5 s, and a timeout,
            // error or closed connection stops the loop with whatever has arrived.
            while (!reply.endsWith('\n')) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0)
                    break;
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0)
                    break;
                reply.append(buf, n);
            }
        }
    }
    ::close(fd);
    return QString::fromLatin1(reply).trimmed();
}

QString FaultProxy::delay(int upMs, int downMs) { return command(u"delay %1 %2"_s.arg(upMs).arg(downMs)); }
QString FaultProxy::cut() { return command(u"cut"_s); }
QString FaultProxy::refuse(bool on) { return command(on ? u"refuse on"_s : u"refuse off"_s); }
QString FaultProxy::blackhole(bool on) { return command(on ? u"blackhole on"_s : u"blackhole off"_s); }
QString FaultProxy::clear() { return command(u"clear"_s); }
QString FaultProxy::stats() { return command(u"stats"_s); }

int FaultProxy::accepted()
{
    // Returns -1 when the stats reply has no "accepted N", as when the proxy gave no answer.
    const QRegularExpressionMatch m = QRegularExpression(u"accepted (\\d+)"_s).match(stats());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
