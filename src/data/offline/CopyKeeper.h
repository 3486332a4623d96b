#pragma once
#include "LocalCopy.h"
#include <QDateTime>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps a counter's local copy fresh on a thread of its own: a refresh every interval (and
// at once when asked), on server and file sessions of its own, so the counter's thread
// never waits for it. What it last saw is read from any thread.
class CopyKeeper {
public:
    CopyKeeper(const QString &path, const QString &conninfo, int intervalMs = 5000, int roundTripLimitMs = 10000);
    ~CopyKeeper();   // stops the thread (a refresh under way finishes first)
    CopyKeeper(const CopyKeeper &) = delete;
    CopyKeeper &operator=(const CopyKeeper &) = delete;

    void refreshNow();

    struct Status {
        bool answering = false;     // the last refresh reached the server
        QDateTime refreshedAt;      // when the copy last matched the server (invalid: never)
        int refreshes = 0;          // refreshes done since the start
        QString error;              // why the last one failed
    };
    Status status() const;

private:
    void run();

    LocalCopy m_copy;
    int m_interval;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_asked = false;
    Status m_status;
    std::thread m_thread;
};
