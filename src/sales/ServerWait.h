#pragma once
#include <QString>

// What needs the server's live figures (a debt, points exchange, un-audit, purchases,
// reports, master-data edits) while the counter sells from its copy: one message says it
// waits for the server.
namespace ServerWait {
QString message();
// True, with the message shown, when the server's live figures are out of reach now.
bool refused();
// Whether the menu item (its object name) works from the counter's copy: the counter, the
// lock, leaving, help, and the bills waiting for the server.
bool worksOffline(const QString &menuItem);
} // namespace ServerWait
