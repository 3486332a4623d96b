#include "StatementTicks.h"
#include "Connection.h"
#include <sqlcipher/sqlite3.h>

namespace StatementTicks {
namespace {
thread_local Scope *innermost = nullptr;
// A tick may let events through; a statement one of them runs must not tick again meanwhile.
thread_local bool ticking = false;

// About every ten microseconds of engine work on a decrypted page.
constexpr int StepsPerTick = 2000;

int onProgress(void *) { return tickNow(); }

// The same handler on every handle: it does nothing until a scope is open on the thread
// that runs the statement, so it can stay on a handle for the handle's whole life.
class Ticker : public Connection::Extension {
public:
    void opened(sqlite3 *db, bool) override { sqlite3_progress_handler(db, StepsPerTick, &onProgress, nullptr); }
    void closing() override {}
};
Ticker ticker;
} // namespace

void attach(Connection &c) { c.addExtension(&ticker); }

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
