#pragma once
#include <QString>

class Connection;

// An operator's password, wherever it is kept: on the file the salted hash in yhsz, on a
// server the operator's login role (yhsz keeps none there).
namespace Logins {
// Whether typed is name's password. On a server: whether the server lets name log in
// with it (a connection of its own, closed at once).
bool check(Connection &c, const QString &name, const QString &typed);
// Sets name's password. On a server the connected operator sets his own through his
// role; the administrator another's through yhsz, whose trigger moves it into the role.
void setPassword(Connection &c, const QString &name, const QString &password);
// The operator and counter the file's audit trail records from now on.
void setActor(const QString &operatorName, const QString &counter);
} // namespace Logins
