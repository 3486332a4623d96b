#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Engine;

// Ends a server session's connection when a round trip waits past a limit: a link that
// takes the bytes and never answers (a network gone quiet) otherwise leaves a statement
// waiting for ever. The statement then fails as on a lost connection. Armed before a
// round trip (again and again: arming an armed deadline only moves it), disarmed after.
class ServerDeadline {
public:
    // A limit of 0, or a session not on a server: never fires.
    ServerDeadline(Engine *session, int limitMs);
    ~ServerDeadline();
    ServerDeadline(const ServerDeadline &) = delete;
    ServerDeadline &operator=(const ServerDeadline &) = delete;

    void arm();
    void disarm();
    // Whether it ended a connection since made.
    bool fired() const;

    // Armed for as long as it lives.
    struct Armed {
        ServerDeadline &d;
        explicit Armed(ServerDeadline &deadline) : d(deadline) { d.arm(); }
        ~Armed() { d.disarm(); }
    };

private:
    void watch();
    Engine *m_session;
    std::chrono::milliseconds m_limit;
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_done = false;
    bool m_fired = false;
};
