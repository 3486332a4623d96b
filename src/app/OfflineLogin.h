#pragma once
#include <QString>

// A counter on a server whose server does not answer at the login: an operator who logged
// in here while online, with the same password and the right to sell, logs in from the
// counter's copy and sells offline.
namespace OfflineLogin {
// At an online login: the operator's verifier kept in the copy for the day the server is away.
void remember(const QString &name, const QString &password);
// The server did not answer: the program's data module opened on the copy when the copy
// knows this operator and password. False (nothing opened) otherwise.
bool open(const QString &name, const QString &password);
// Whether this run's login was made from the copy.
bool used();
} // namespace OfflineLogin
