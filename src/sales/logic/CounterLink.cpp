/*
 * Keeps one link for the process in theLink, which start replaces and stop deletes. The link owns
 * an OfflineMode built from the copy and journal paths, the server's connection text and the
 * counter's id, and that mode opens each sending through openSending. copyData and serverData hand
 * out the program's DM1 when the login was made on that side; otherwise they make a side module on
 * first use and keep it. counterData picks one of them by offline. The mode's status changes come
 * back as changed, queued onto this object's thread.
 */
#include "CounterLink.h"
#include "OfflineCheckout.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/OfflineServer.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"

using namespace Qt::StringLiterals;

namespace {
CounterLink *theLink = nullptr;

// A data module beside the program's own: the program's module stays the one every
// window reaches.
std::unique_ptr<DataModule> sideModule(const QString &location)
{
    return std::make_unique<DataModule>(location, nullptr, false);
}

// The sending's session, made on the link's thread with a connect timeout.
OfflineMode::Sending openSending(const QString &conninfo)
{
    // The module goes into a shared_ptr held by the Sending, so the connection pointer and the
    // apply closure it hands out stay valid as long as the Sending lives.
    std::shared_ptr<DataModule> dm(sideModule(u"server:"_s + conninfo).release());
    return {&dm->connection, OfflineCheckout::apply(*dm), dm};
}
} // namespace

QString CounterLink::serverConninfo()
{
    QString at = DatabaseChoice::location();
    if (at.startsWith(u"server:"_s))
        at = at.mid(7);
    return at;
}

CounterLink::Paths CounterLink::paths()
{
    return {AppPaths::file(u"counter-copy.mdb"_s), AppPaths::file(u"counter-journal.mdb"_s)};
}

CounterLink *CounterLink::start(bool startedOffline, int intervalMs)
{
    // The old link goes first, so two links never run side by side.
    stop();
    theLink = new CounterLink(startedOffline, intervalMs);
    return theLink;
}

void CounterLink::stop()
{
    delete theLink;
    theLink = nullptr;
}

CounterLink *CounterLink::instance() { return theLink; }

bool CounterLink::isOffline() { return theLink && theLink->offline(); }

CounterLink::CounterLink(bool startedOffline, int intervalMs) : m_startedOffline(startedOffline)
{
    OfflineMode::Options o;
    o.copyPath = paths().copy;
    o.journalPath = paths().journal;
    o.conninfo = serverConninfo();
    o.counter = DatabaseChoice::counterId();
    o.intervalMs = intervalMs;
    m_mode = std::make_unique<OfflineMode>(o, openSending);
    m_mode->setOnChange([this](const OfflineMode::Status &) {
        // The mode calls back from the link's own thread; the queued call emits changed on the
        // thread of this object instead.
        QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
    });
}

CounterLink::~CounterLink()
{
    // The link's thread ends before the modules it may still read go.
    m_mode.reset();
    m_server.reset();
    m_copy.reset();
}

OfflineMode::Status CounterLink::status() const { return m_mode->status(); }

bool CounterLink::offline() const
{
    const OfflineMode::Status s = m_mode->status();
    // Logged in from the copy: offline until the link has reached the server once.
    return s.offline || (m_startedOffline && s.rounds == 0);
}

DataModule &CounterLink::copyData()
{
    // After an offline login the program's module already works on the copy, so no second module
    // is opened on it.
    if (m_startedOffline && DM1)
        return *DM1;
    if (!m_copy)
        m_copy = sideModule(paths().copy);
    return *m_copy;
}

DataModule &CounterLink::serverData()
{
    // After an online login the program's module is already on the server and is reused.
    if (!m_startedOffline && DM1)
        return *DM1;
    if (!m_server)
        m_server = sideModule(u"server:"_s + OfflineServer::withConnectTimeout(serverConninfo()));
    return *m_server;
}

DataModule &CounterLink::counterData() { return offline() ? copyData() : serverData(); }

void CounterLink::connectionLost() { m_mode->connectionLost(); }

std::optional<QString> CounterLink::nextNumber(const QDate &day) { return m_mode->nextNumber(day); }

OfflineBill CounterLink::save(const OfflineBill &bill) { return m_mode->save(bill); }

void CounterLink::wake() { m_mode->wake(); }
