/*
 * Holds the one Session of the run. start turns the names stored in quanxian for an operator into
 * Right values. set stores the name and rights and passes the operator and this counter's id to
 * Logins.
 */
#include "Session.h"
#include "data/DataModule.h"
#include "data/Logins.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "util/DatabaseChoice.h"

using namespace Qt::StringLiterals;

QList<Session::Right> Session::allRights()
{
    return {Right::SystemSettings, Right::BasicData, Right::Members, Right::Purchases, Right::Sales,
            Right::OtherStock, Right::Finance, Right::ZeroStock, Right::StockPrices};
}

QString Session::rightName(Right r)
{
    // The permission dialog's order is the enum's order.
    return Schema::permissionNames().value(int(r));
}

QString Session::administratorName() { return QString::fromUtf16(Schema::AdminName); }

Session &Session::current()
{
    static Session s;
    return s;
}

void Session::start(DataModule &dm, const QString &operatorName)
{
    QStringList held;
    Statement s(dm.connection, u"SELECT qx FROM quanxian WHERE yh=?"_s);
    s.bind(1, operatorName);
    while (s.next())
        held << s.text(0);
    // granted follows allRights order, and stored names that match no right are dropped.
    QList<Right> granted;
    for (Right r : allRights())
        if (held.contains(rightName(r)))
            granted << r;
    set(operatorName, granted);
}

void Session::set(const QString &operatorName, const QList<Right> &rights)
{
    m_name = operatorName;
    m_rights = rights;
    Logins::setActor(operatorName, DatabaseChoice::counterId());
}
