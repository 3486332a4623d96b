#pragma once
#include "Journal.h"
#include "JournalSender.h"
#include "LocalCopy.h"
#include <QDateTime>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class Connection;

// A counter's link to the server as selling sees it: online, or offline with bills waiting
// in the journal. A thread of its own, every interval (or at once when woken), reaches for
// the server and, when it answers, tops up the counter's numbers, sends the journal and
// refreshes the local copy; the counter is online again once nothing waits. The counter's
// thread asks where things stand and saves bills to the journal; it never waits for the
// server here.
class OfflineMode {
public:
    // What the sending needs on the link's thread: a connection to the server and the step
    // that applies a bill on it (the counter's checkout posting), and whatever owns them.
    struct Sending {
        Connection *server = nullptr;
        JournalSender::Apply apply;
        std::shared_ptr<void> owner;
    };
    // Opens a sending on the link's thread (conninfo with a connect timeout); throws
    // DbError when the server does not answer.
    using OpenSending = std::function<Sending(const QString &conninfo)>;

    struct Options {
        QString copyPath;      // the local copy's file
        QString journalPath;   // the journal's file
        QString conninfo;      // the shop's server
        QString counter;       // this counter's name (kept with its numbers and bills)
        int intervalMs = 3000;
        int roundTripLimitMs = 10000;
        int numbersPerBlock = 100;
    };
    OfflineMode(const Options &options, OpenSending open);
    ~OfflineMode();   // the link's thread ends (a bill being sent is finished or cut first)
    OfflineMode(const OfflineMode &) = delete;
    OfflineMode &operator=(const OfflineMode &) = delete;

    // A posting found the connection gone: offline at once, and the link tries the server.
    void connectionLost();
    void wake();

    struct Status {
        bool offline = false;
        int waiting = 0;           // bills in the journal not yet on the server
        int refused = 0;           // bills the server refused, kept for the administrator
        QDateTime copySeenAt;      // when the local copy last matched the server
        QString why;               // why the server was last out of reach
        int rounds = 0;            // the link's rounds so far
    };
    Status status() const;
    // Called on the link's thread whenever the status changes (the window posts it to its
    // own thread).
    void setOnChange(std::function<void(const Status &)> f);

    // The counter's thread, offline: the next bill's number of the day, and saving a bill
    // (whole, before its receipt prints). See Journal.
    std::optional<QString> nextNumber(const QDate &day);
    OfflineBill save(const OfflineBill &bill);

private:
    void run();
    void round();
    void publish(const std::function<void(Status &)> &change);

    Options m_options;
    QString m_conninfo;   // with a connect timeout
    OpenSending m_open;
    Journal m_journal;                 // the counter's thread
    std::unique_ptr<Journal> m_sendJournal;   // the link's thread
    std::unique_ptr<LocalCopy> m_copy;        // the link's thread
    Sending m_sending;                        // the link's thread
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_asked = false;
    Status m_status;
    std::function<void(const Status &)> m_onChange;
    std::thread m_thread;
};
