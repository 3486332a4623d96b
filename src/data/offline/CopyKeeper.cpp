/*
 * Runs LocalCopy refreshes on a thread started by the constructor. Each round records its outcome
 * in m_status under m_lock, then sleeps on m_wake until the interval passes or refreshNow or the
 * destructor sets its flag. status() copies that record out under the same lock.
 */
#include "CopyKeeper.h"
#include "data/DbError.h"

CopyKeeper::CopyKeeper(const QString &path, const QString &conninfo, int intervalMs, int roundTripLimitMs)
    : m_copy(path, conninfo, roundTripLimitMs), m_interval(intervalMs)
{
    m_thread = std::thread([this] { run(); });
}

CopyKeeper::~CopyKeeper()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CopyKeeper::refreshNow()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_asked = true;
    }
    m_wake.notify_all();
}

CopyKeeper::Status CopyKeeper::status() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_status;
}

void CopyKeeper::run()
{
    for (;;) {
        QString error;
        QDateTime at;
        try {
            m_copy.refresh();
            at = m_copy.refreshedAt();
        } catch (const DbError &e) {
            error = e.message();
            // A session lost midway is made afresh next time.
            m_copy.close();
        }
        std::unique_lock<std::mutex> g(m_lock);
        m_status.answering = error.isEmpty();
        m_status.error = error;
        if (at.isValid())
            m_status.refreshedAt = at;
        ++m_status.refreshes;
        // A refreshNow call made during the refresh above already has m_asked set, so this wait
        // ends at once and another round starts.
        m_wake.wait_for(g, std::chrono::milliseconds(m_interval), [this] { return m_stop || m_asked; });
        if (m_stop)
            return;
        m_asked = false;
    }
}
