#include "Operators.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "data/Statement.h"
#include "util/Password.h"

using namespace Qt::StringLiterals;

namespace Operators {

std::optional<Operator> find(Connection &c, const QString &name)
{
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
    return Password::verify(op->password, typed) ? Check::Fits : Check::WrongPassword;
}

void grant(DataModule &dm, const QString &op, const QList<Session::Right> &rights)
{
    Connection &c = dm.connection;
    Transaction tx(c);
    c.exec(u"delete from quanxian where yh="_s + Sql::q(op));
    for (Session::Right r : Session::allRights())
        if (rights.contains(r))
            c.exec(u"insert into quanxian (yh,qx) values("_s + Sql::q(op) + u","_s + Sql::q(Session::rightName(r))
                   + u")"_s);
    tx.commit();
}

bool holds(DataModule &dm, const QString &op, Session::Right right)
{
    Dataset *q = dm.permissions;
    q->reopen(u"select yh from quanxian where (yh=(select yhmc from yhsz where yhmc="_s + Sql::q(op)
              + u"))and(qx="_s + Sql::q(Session::rightName(right)) + u")"_s);
    return !q->isEmpty();
}

bool removeCurrent(DataModule &dm)
{
    Dataset *q = dm.operators;
    const QString name = q->text(u"yhmc"_s);
    if (name == Session::administratorName())
        return false;
    Transaction tx(dm.connection);
    Dataset *rights = dm.permissions;
    rights->clearSql();
    rights->addSql(u"delete from quanxian"_s);
    rights->addSql(u"where yh="_s + Sql::q(name));
    rights->execSql();
    q->deleteCurrent();
    tx.commit();
    return true;
}

} // namespace Operators
