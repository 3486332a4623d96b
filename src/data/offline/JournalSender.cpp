#include "JournalSender.h"
#include "ServerDeadline.h"
#include "data/Connection.h"
#include "data/Posting.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;

namespace JournalSender {
Result sendWaiting(Journal &journal, Connection &server, const QString &counter, const Apply &apply, int roundTripLimitMs)
{
    Result out;
    ServerDeadline watchdog(server.engine(), roundTripLimitMs);
    for (const OfflineBill &bill : journal.bills(OfflineBill::State::Waiting)) {
        bool found = false;
        try {
            watchdog.arm();
            Posting::run(
                server,
                [&](int) {
                    // Claimed in one round trip: a key already there (an earlier
                    // sending's commit) claims nothing; one another sending holds in a
                    // transaction still open is waited for.
                    Statement key(server, u"INSERT INTO offline_applied (ikey, dh, counter) VALUES (?, ?, ?)"
                                          u" ON CONFLICT (ikey) DO NOTHING"_s);
                    found = key.bind(1, bill.key).bind(2, bill.dh).bind(3, counter).run() == 0;
                    if (found)
                        return;
                    apply(server, bill);
                },
                // A duplicate is not run again: the bill's number is taken, which no
                // retry mends.
                false);
            watchdog.disarm();
        } catch (const DbError &e) {
            watchdog.disarm();
            if (e.isConnectionLost() || e.isConflict()) {
                out.stopped = true;
                out.why = e.message();
                return out;
            }
            if (e.isDuplicate()) {
                try {
                    found = server.exists(u"SELECT 1 FROM offline_applied WHERE ikey=?"_s, {bill.key});
                } catch (const DbError &again) {
                    out.stopped = true;
                    out.why = again.message();
                    return out;
                }
            }
            if (!found) {
                journal.markRefused(bill.seq, e.message());
                ++out.refused;
                continue;
            }
        } catch (const std::exception &e) {
            // An amount out of range and the like: the bill cannot be posted as it is.
            watchdog.disarm();
            journal.markRefused(bill.seq, QString::fromUtf8(e.what()));
            ++out.refused;
            continue;
        }
        journal.markSent(bill.seq);
        ++(found ? out.found : out.sent);
    }
    return out;
}
} // namespace JournalSender
