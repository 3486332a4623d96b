#pragma once
#include <functional>

class Connection;

// A statement that runs long on the user-interface thread calls back now and then, so that
// the window can show it is still working and the operator can stop it. While a Scope lives
// on a thread, every handle of an attached connection calls its tick every few thousand
// engine steps of a statement that thread runs; a tick answering false stops the statement,
// which then fails with DbError as any rejected statement does (a transaction around it is
// rolled back by its owner).
//
//     StatementTicks::attach(dm.connection);                         // once, when the module opens
//     StatementTicks::Scope ticks([&] { return !cancelled; });  // around the long work
//     dm.salesStatistics->reopen(lines);
//
// Outside a scope, and on other threads, the ticks cost a call and a test.
namespace StatementTicks {
// Every handle the connection opens from now on (and those open now) ticks.
void attach(Connection &c);

class Scope {
public:
    // false: stop the running statement.
    explicit Scope(std::function<bool()> tick);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    std::function<bool()> m_tick;
    Scope *m_outer;
    friend int tickNow();
};

// The tick of the innermost scope of this thread, once (0 to go on, 1 to stop); for the
// engine's callback.
int tickNow();
} // namespace StatementTicks
