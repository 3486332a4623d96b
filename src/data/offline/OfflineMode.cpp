/*
 * Keeps the counter's online or offline status and runs the link's rounds on a thread of its own.
 * Two Journal objects use the same file: m_journal serves the counter's thread (nextNumber, save),
 * while m_sendJournal, the LocalCopy and the Sending are made and dropped inside run on the link's
 * thread. m_lock guards the status, the change callback and the stop and wake flags. publish
 * applies a change under the lock and calls the callback outside it, and only when a compared
 * field changed. save and connectionLost wake the thread, so a round starts at once rather than
 * after the interval.
 */
#include "OfflineMode.h"
#include "data/OfflineServer.h"
#include "data/Connection.h"
#include "data/DbError.h"

OfflineMode::OfflineMode(const Options &options, OpenSending open)
    : m_options(options), m_conninfo(OfflineServer::withConnectTimeout(options.conninfo)), m_open(std::move(open)),
      m_journal(options.journalPath)
{
    // Set before the thread starts, so the first status() already counts bills left waiting by an
    // earlier run.
    m_status.waiting = m_journal.waitingCount();
    // Bills still waiting from an earlier run: offline until they are on the server.
    m_status.offline = m_status.waiting > 0;
    m_thread = std::thread([this] { run(); });
}

OfflineMode::~OfflineMode()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Set under the lock so that run's wait predicate cannot miss it between its check and its
        // sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void OfflineMode::connectionLost()
{
    publish([](Status &s) { s.offline = true; });
    wake();
}

void OfflineMode::wake()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_asked = true;
    }
    m_wake.notify_all();
}

OfflineMode::Status OfflineMode::status() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_status;
}

void OfflineMode::setOnChange(std::function<void(const Status &)> f)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_onChange = std::move(f);
}

void OfflineMode::publish(const std::function<void(Status &)> &change)
{
    std::function<void(const Status &)> tell;
    Status now;
    {
        std::lock_guard<std::mutex> g(m_lock);
        const Status before = m_status;
        change(m_status);
        // why is not compared: a new reason alone, with offline already true, calls no callback.
        if (before.offline == m_status.offline && before.waiting == m_status.waiting
            && before.refused == m_status.refused && before.copySeenAt == m_status.copySeenAt
            && before.rounds == m_status.rounds)
            return;
        now = m_status;
        tell = m_onChange;
    }
    // Called outside the lock, so the callback may itself call status() without deadlocking on the
    // non-recursive mutex.
    if (tell)
        tell(now);
}

std::optional<QString> OfflineMode::nextNumber(const QDate &day) { return m_journal.nextNumber(day); }

OfflineBill OfflineMode::save(const OfflineBill &bill)
{
    const OfflineBill saved = m_journal.record(bill);
    const int waiting = m_journal.waitingCount();
    publish([&](Status &s) { s.waiting = waiting; });
    wake();
    return saved;
}

void OfflineMode::run()
{
    // Made here so that these objects live and die on the link's thread only.
    m_sendJournal = std::make_unique<Journal>(m_options.journalPath);
    m_copy = std::make_unique<LocalCopy>(m_options.copyPath, m_options.conninfo, m_options.roundTripLimitMs);
    for (;;) {
        try {
            round();
        } catch (const std::exception &) {
            // The journal's own file busy past its wait, say: the next round tries again.
        }
        std::unique_lock<std::mutex> g(m_lock);
        // Sleeps intervalMs (3000 by default) unless woken. m_asked is cleared only after the
        // wait, so a wake that comes during a round makes the next round start at once.
        m_wake.wait_for(g, std::chrono::milliseconds(m_options.intervalMs), [this] { return m_stop || m_asked; });
        if (m_stop)
            break;
        m_asked = false;
    }
    // The sending is released before the copy and the journal, all on this thread.
    m_sending = {};
    m_copy.reset();
    m_sendJournal.reset();
}

void OfflineMode::round()
{
    Journal &journal = *m_sendJournal;
    QString why;
    bool reached = false;
    try {
        if (!m_sending.server)
            m_sending = m_open(m_conninfo);
        journal.claimNumbers(*m_sending.server, m_options.counter, QDate::currentDate(), m_options.numbersPerBlock);
        const JournalSender::Result r = JournalSender::sendWaiting(journal, *m_sending.server, m_options.counter,
                                                                   m_sending.apply, m_options.roundTripLimitMs);
        // A stopped send becomes a DbError with SQLSTATE 08006 (PostgreSQL's connection failure),
        // so it goes through the same catch as a failed statement.
        if (r.stopped)
            throw DbError(r.why, {}, "08006");
        m_copy->refresh();
        reached = true;
    } catch (const DbError &e) {
        why = e.message();
        // Other DbErrors keep an open sending for the next round; a sending that never opened is
        // cleared either way.
        if (e.isConnectionLost() || !m_sending.server)
            m_sending = {};   // made afresh next round
        m_copy->close();
    } catch (const std::exception &e) {
        // Nothing may end the link's thread: the next round starts afresh.
        why = QString::fromUtf8(e.what());
        m_sending = {};
        m_copy->close();
    }
    const int waiting = journal.waitingCount();
    const int refused = int(journal.bills(OfflineBill::State::Refused).size());
    QDateTime seen;
    // refreshedAt may throw after close; seen then stays an invalid QDateTime.
    try {
        seen = m_copy->refreshedAt();
    } catch (const DbError &) {
    }
    publish([&](Status &s) {
        s.waiting = waiting;
        s.refused = refused;
        s.copySeenAt = seen;
        ++s.rounds;
        // An unreached server means offline with its reason. A reached one turns online only when
        // the journal is empty: reached with 2 bills waiting leaves offline as it was.
        if (!reached) {
            s.offline = true;
            s.why = why;
        } else if (waiting == 0) {
            s.offline = false;
            s.why.clear();
        }
    });
}
