#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

// Tells a counter that the number it shows may have been taken: on a server session of
// its own it listens for OfflineServer::NumbersChannel (another counter saved a bill or
// claimed a block of numbers) and calls `changed` on its own thread with what the server
// sent (the number saved, or the day claimed); the window posts it to its thread and asks
// SalesBill::firstNumber again. A session lost is opened again on its own, a few seconds
// later, and `changed` is called with an empty text then: what was sent meanwhile is not
// known.
class Connection;

class NumberWatch {
public:
    // Whether other counters may save under the number this connection's counter shows
    // (they share its server); on the file the number shown is always the next free one.
    static bool numbersShared(Connection &c);

    NumberWatch(const QString &conninfo, std::function<void(const QString &)> changed);
    ~NumberWatch();   // its session ends and the thread with it (within a moment)
    NumberWatch(const NumberWatch &) = delete;
    NumberWatch &operator=(const NumberWatch &) = delete;

    // Whether the session listens now (the first one may still be opening).
    bool listening() const { return m_listening; }

private:
    void run();

    QString m_conninfo;
    std::function<void(const QString &)> m_changed;
    int m_stop[2] = {-1, -1};   // a pipe: written to end the wait
    std::atomic<bool> m_listening{false};
    std::thread m_thread;
};
