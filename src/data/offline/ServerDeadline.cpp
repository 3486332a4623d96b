/*
 * Ends a session's connection through a watcher thread, one per deadline. The thread starts only
 * for a positive limit on a session with a native PostgreSQL handle; without it, arm, disarm and
 * the destructor return at once. arm sets the deadline to now plus the limit and wakes the watcher
 * only when it was idle. watch sleeps until the deadline, checks it again and, if it still stands,
 * shuts the socket and sets m_fired. m_lock guards the flags and the deadline.
 */
#include "ServerDeadline.h"
#include "data/PgEngine.h"
#include <libpq-fe.h>
#include <sys/socket.h>

ServerDeadline::ServerDeadline(Engine *session, int limitMs) : m_session(session), m_limit(limitMs)
{
    if (limitMs > 0 && PgEngine::nativeHandle(session))
        m_thread = std::thread([this] { watch(); });
}

ServerDeadline::~ServerDeadline()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ServerDeadline::arm()
{
    if (!m_thread.joinable())
        return;
    std::lock_guard<std::mutex> g(m_lock);
    m_deadline = std::chrono::steady_clock::now() + m_limit;
    if (!m_armed) {
        m_armed = true;
        m_wake.notify_all();
    }
}

void ServerDeadline::disarm()
{
    if (!m_thread.joinable())
        return;
    std::lock_guard<std::mutex> g(m_lock);
    m_armed = false;
}

bool ServerDeadline::fired() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_fired;
}

void ServerDeadline::watch()
{
    std::unique_lock<std::mutex> g(m_lock);
    while (!m_done) {
        if (!m_armed) {
            m_wake.wait(g);
            continue;
        }
        m_wake.wait_until(g, m_deadline);
        // Comparing now with m_deadline catches an arm that moved the deadline later during the
        // sleep; the loop then waits for the new time.
        if (m_done || !m_armed || std::chrono::steady_clock::now() < m_deadline)
            continue;   // disarmed, or moved on meanwhile
        // Shut, not closed: libpq still owns the socket, sees its end and reports the
        // connection lost.
        if (PGconn *c = PgEngine::nativeHandle(m_session); c && PQsocket(c) >= 0)
            ::shutdown(PQsocket(c), SHUT_RDWR);
        m_armed = false;
        m_fired = true;
    }
}
