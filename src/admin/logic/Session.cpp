#include "Session.h"
#include "data/Logins.h"
#include "data/Dataset.h"
#include "util/DatabaseChoice.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"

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
    Dataset *q = dm.permissions;
    QList<Right> granted;
    for (Right r : allRights()) {
        q->close();
        q->setSql(u"select * from quanxian where yh="_s + Sql::q(operatorName) + u"and qx="_s + Sql::q(rightName(r)));
        q->open();
        if (q->recordCount() > 0)
            granted << r;
    }
    set(operatorName, granted);
}

void Session::set(const QString &operatorName, const QList<Right> &rights)
{
    m_name = operatorName;
    m_rights = rights;
    Logins::setActor(operatorName, DatabaseChoice::counterId());
}
