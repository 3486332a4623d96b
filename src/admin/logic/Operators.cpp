/*
 * Reads and changes the operator table yhsz and the rights table quanxian. Lookups run statements
 * of their own on a Connection. Each change runs inside Posting::run on the data module's
 * connection, so its statements are kept together or not at all.
 */
#include "Operators.h"
#include "data/Logins.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Posting.h"
#include "data/DataModule.h"
#include "data/Statement.h"
#include "util/Password.h"

using namespace Qt::StringLiterals;

namespace Operators {

std::optional<Operator> find(Connection &c, const QString &name)
{
    // When a name is repeated, ORDER BY rowid takes the row entered first.
    Statement s(c, u"SELECT yhmc, yhmm FROM yhsz WHERE yhmc=? ORDER BY rowid"_s);
    s.bind(1, name);
    if (!s.next())
        return std::nullopt;
    return Operator{s.text(0), s.text(1)};
}

QStringList names(Connection &c)
{
    QStringList out;
    Statement s(c, u"SELECT yhmc FROM yhsz ORDER BY rowid"_s);
    while (s.next())
        out << s.text(0);
    return out;
}

Check check(Connection &c, const QString &name, const QString &typed)
{
    const std::optional<Operator> op = find(c, name);
    if (!op)
        return Check::Unknown;
    // On a server the password is the role's, not the row's.
    return Logins::check(c, op->name, typed) ? Check::Fits : Check::WrongPassword;
}

void add(DataModule &dm, const QString &name, const QString &plain)
{
    const QString stored = Password::hash(plain);
    // The password is hashed before the posting starts, so the posting holds only the insert.
    Posting::run(dm.connection, [&](int) {
        Statement ins(dm.connection, u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?)"_s);
        ins.bind(1, name).bind(2, stored).run();
    });
}

void grant(DataModule &dm, const QString &op, const QList<Session::Right> &rights)
{
    Posting::run(dm.connection, [&](int) {
        // Deleting first makes this a replacement. The rights are then inserted in allRights
        // order, and a right not in rights is simply not written.
        Statement del(dm.connection, u"DELETE FROM quanxian WHERE yh=?"_s);
        del.bind(1, op).run();
        Statement add(dm.connection, u"INSERT INTO quanxian (yh, qx) VALUES (?, ?)"_s);
        for (Session::Right r : Session::allRights())
            if (rights.contains(r))
                add.bind(1, op).bind(2, Session::rightName(r)).run();
    });
}

bool holds(DataModule &dm, const QString &op, Session::Right right)
{
    // The subquery yields NULL when op is not stored, and yh=NULL matches nothing, so an unknown
    // operator holds no right.
    return dm.connection.exists(u"SELECT yh FROM quanxian WHERE yh=(SELECT yhmc FROM yhsz WHERE yhmc=?) AND qx=?"_s,
                                {op, Session::rightName(right)});
}

void setPassword(DataModule &dm, const QString &name, const QString &plain)
{
    // On a server an operator sets his own through his role (he may not write yhsz).
    Posting::run(dm.connection, [&](int) { Logins::setPassword(dm.connection, name, plain); });
}

bool removeCurrent(DataModule &dm)
{
    const Dataset *q = dm.operators;
    const QString name = q->text(u"yhmc"_s);
    if (name == Session::administratorName())
        return false;
    // The rowid of the current row is taken before the posting. Rights are deleted by name; the
    // operator row is deleted by rowid, so only that one row goes.
    const qint64 rowid = q->currentRowid();
    Posting::run(dm.connection, [&](int) {
        Statement rights(dm.connection, u"DELETE FROM quanxian WHERE yh=?"_s);
        rights.bind(1, name).run();
        Statement op(dm.connection, u"DELETE FROM yhsz WHERE rowid=?"_s);
        op.bind(1, rowid).run();
    });
    return true;
}

} // namespace Operators
