/*
 * Checks and sets operators' passwords wherever the connection keeps them. On a server, checking
 * opens a separate connection with the typed login; on the file, it verifies the typed text
 * against the hash stored in yhsz. setActor just forwards to the file engine.
 */
#include "Logins.h"
#include "Connection.h"
#include "data/PgEngine.h"
#include "ServerRoles.h"
#include "data/SqlCipherEngine.h"
#include "Statement.h"
#include "util/DatabaseChoice.h"
#include "util/Password.h"

using namespace Qt::StringLiterals;

namespace Logins {
namespace {
bool onServer(Connection &c) { return c.engine() && c.engine()->isServer(); }
} // namespace

void setActor(const QString &operatorName, const QString &counter)
{
    SqlCipherEngine::setActor(operatorName, counter);
}

bool check(Connection &c, const QString &name, const QString &typed)
{
    if (onServer(c)) {
        // The later keywords win: the same server as the user's and TLS, this login.
        try {
            PgEngine::connect(c.path().mid(7) + u' ' + DatabaseChoice::loginConninfo(name, typed));
            return true;
        } catch (const DbError &) {
            return false;
        }
    }
    Statement s(c, u"SELECT yhmm FROM yhsz WHERE yhmc=?"_s);
    s.bind(1, name);
    // An unknown name finds no row and fails without verifying.
    return s.next() && Password::verify(s.text(0), typed);
}

void setPassword(Connection &c, const QString &name, const QString &password)
{
    // Only the session user changing his own password goes through the role; any other name is
    // written to yhsz.
    if (onServer(c) && c.rows(u"SELECT session_user"_s).value(0).value(0).toString() == name) {
        ServerRoles::setOwnPassword(c, password);
        return;
    }
    Statement up(c, u"UPDATE yhsz SET yhmm=? WHERE yhmc=?"_s);
    up.bind(1, Password::hash(password)).bind(2, name).run();
}
} // namespace Logins
