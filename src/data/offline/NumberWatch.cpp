/*
 * Runs a background thread that keeps a server session listening on the numbers channel and passes
 * each notification's payload to the callback. The constructor opens a stop pipe and starts run.
 * The destructor writes one byte to that pipe, so run's poll returns and the thread can be joined.
 * run opens a session, issues LISTEN, then polls the session's socket together with the pipe,
 * draining notifications after each read; a failed open or a dropped session leads to a
 * three-second wait that still watches the pipe, then another try. m_listening is the state shared
 * with other threads.
 */
#include "NumberWatch.h"
#include "data/OfflineServer.h"
#include "data/DbError.h"
#include "data/Engine.h"
#include "data/PgEngine.h"
#include "data/Posting.h"
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

bool NumberWatch::numbersShared(Connection &c) { return Posting::shared(c); }

NumberWatch::NumberWatch(const QString &conninfo, std::function<void(const QString &)> changed)
    : m_conninfo(OfflineServer::withConnectTimeout(conninfo)), m_changed(std::move(changed))
{
    // Without a pipe both ends stay -1: run returns at once, so no session opens and the
    // destructor neither writes nor closes anything.
    if (::pipe(m_stop) != 0)
        m_stop[0] = m_stop[1] = -1;
    m_thread = std::thread([this] { run(); });
}

NumberWatch::~NumberWatch()
{
    if (m_stop[1] >= 0) {
        const char c = 0;
        (void)!::write(m_stop[1], &c, 1);
    }
    // The join returns once run sees the byte, either in the socket wait or in the retry delay; an
    // open already under way finishes first, bounded by the connect timeout added to m_conninfo.
    m_thread.join();
    for (int fd : m_stop)
        if (fd >= 0)
            ::close(fd);
}

void NumberWatch::run()
{
    if (m_stop[0] < 0)
        return;
    // Waits for the session's socket (or, with none, for the time given) and for the stop;
    // false once stopped.
    auto wait = [this](int socket, int ms) {
        pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {socket, POLLIN, 0}};
        const int n = ::poll(fds, socket >= 0 ? 2 : 1, ms);
        // Only a readable pipe means stop; a timeout (n == 0), socket activity or a poll error all
        // return true.
        return !(n > 0 && (fds[0].revents & POLLIN));
    };
    bool first = true;
    for (;;) {
        std::unique_ptr<Engine> session;
        PGconn *conn = nullptr;
        try {
            session = Engine::open(u"server:"_s + m_conninfo, {}, false);
            conn = PgEngine::nativeHandle(session.get());
            PGresult *r = PQexec(conn, "LISTEN " + QByteArray(OfflineServer::NumbersChannel));
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                conn = nullptr;
        } catch (const DbError &) {
            conn = nullptr;
        }
        if (conn) {
            m_listening = true;
            // Notifications sent while no session listened are lost, so after a reconnect the
            // empty payload makes the callback look again.
            if (!first)
                m_changed({});
            first = false;
            for (;;) {
                // A timeout of -1 waits for the socket or the stop without limit.
                if (!wait(PQsocket(conn), -1))
                    return;
                if (!PQconsumeInput(conn))
                    break;   // the session is gone: opened again below
                while (PGnotify *n = PQnotifies(conn)) {
                    const QString payload = QString::fromUtf8(n->extra);
                    PQfreemem(n);
                    m_changed(payload);
                }
            }
            m_listening = false;
        }
        first = false;
        // Reached after a failed open or a lost session; this 3000 ms wait is the retry delay and
        // still ends on stop.
        if (!wait(-1, 3000))
            return;
    }
}
