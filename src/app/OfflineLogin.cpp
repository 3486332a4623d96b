/*
 * Keeps the offline-login state for a counter: remember stores an operator's verifier in the
 * counter's local copy at an online login; open, when the server does not answer, checks the
 * operator against that copy and moves the data module onto it, setting the flag that used
 * reports.
 */
#include "OfflineLogin.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/offline/LocalCopy.h"
#include "sales/logic/CounterLink.h"
#include "util/DatabaseChoice.h"
#include <QFileInfo>

namespace OfflineLogin {
namespace {
bool fromCopy = false;
}

void remember(const QString &name, const QString &password)
{
    try {
        LocalCopy(CounterLink::paths().copy, DatabaseChoice::serverConninfo()).rememberLogin(name, password);
    } catch (const DbError &) {
        // Without a verifier this operator cannot log in offline here; the login goes on.
    }
}

bool open(const QString &name, const QString &password)
{
    const QString copy = CounterLink::paths().copy;
    if (!QFileInfo::exists(copy))
        return false;
    try {
        if (!LocalCopy(copy, DatabaseChoice::serverConninfo()).mayLogIn(name, password))
            return false;
        // Reached only after mayLogIn accepts, so a refused login leaves the current data module
        // in place.
        delete DM1;
        new DataModule(copy);
    } catch (const DbError &) {
        return false;
    }
    fromCopy = true;
    return true;
}

bool used() { return fromCopy; }
} // namespace OfflineLogin
