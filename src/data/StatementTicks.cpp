#include "StatementTicks.h"
#include "Connection.h"

namespace StatementTicks {
namespace {
thread_local Scope *innermost = nullptr;
// A tick may let events through; a statement one of them runs must not tick again meanwhile.
thread_local bool ticking = false;

// About every ten microseconds of engine work on a decrypted page.
constexpr int StepsPerTick = 2000;

int onProgress(void *) { return tickNow(); }

} // namespace

// The same tick on every session: it does nothing until a scope is open on the thread that
// runs the statement, so it can stay on a session for the session's whole life.
void attach(Connection &c) { c.setProgressTick(StepsPerTick, &onProgress, nullptr); }

Scope::Scope(std::function<bool()> tick) : m_tick(std::move(tick)), m_outer(innermost) { innermost = this; }

Scope::~Scope() { innermost = m_outer; }

int tickNow()
{
    Scope *s = innermost;
    if (!s || ticking || !s->m_tick)
        return 0;
    ticking = true;
    bool goOn = true;
    try {
        goOn = s->m_tick();
    } catch (...) {
        goOn = false;   // nothing may be thrown through the engine
    }
    ticking = false;
    return goOn ? 0 : 1;
}
} // namespace StatementTicks
