#pragma once
#include "Journal.h"
#include <functional>

class Connection;

// Sends the journal's waiting bills to the server, in the journal's order, each exactly
// once: the bill's key goes into offline_applied in the same transaction as the bill, so a
// bill whose commit reached the server before a cut or a kill is found there next time and
// only marked sent here.
namespace JournalSender {
// Applies one bill to the server as a checkout would have posted it at this moment: runs
// inside the open transaction of `server`; a DbError it throws refuses the bill (kept with
// the message as its reason), unless the connection was lost or another counter's work
// conflicted (then the bill waits for the next sending).
using Apply = std::function<void(Connection &server, const OfflineBill &bill)>;

struct Result {
    int sent = 0;        // applied now
    int found = 0;       // already on the server (an earlier sending's commit): marked sent
    int refused = 0;
    bool stopped = false;   // the server went away (or kept conflicting): the rest waits
    QString why;            // the reason for stopping
};

// Sends what waits. `counter`: this counter's name, kept with each key. `roundTripLimitMs`:
// a statement waiting longer for the server than this ends the connection (a server that
// takes the bytes and never answers); 0: wait as long as the server takes.
Result sendWaiting(Journal &journal, Connection &server, const QString &counter, const Apply &apply,
                   int roundTripLimitMs = 10000);
} // namespace JournalSender
