/*
 * Decides when work must wait for the server's live data, and which menu items still work
 * meanwhile.
 */
#include "ServerWait.h"
#include "sales/logic/CounterLink.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

namespace ServerWait {
QString message() { return u"此项需要数据库服务器的实时数据，请等服务器恢复连接后再做（本收银台正在离线销售）。"_s; }

bool refused()
{
    const CounterLink *link = CounterLink::instance();
    // Nothing is refused without a counter link, or while the link is online with the program on
    // the server.
    if (!link || (!link->offline() && link->programOnServer()))
        return false;
    Msg::warning(message());
    return true;
}
bool worksOffline(const QString &menuItem)
{
    static const QStringList items{u"N302"_s, u"N109"_s, u"N111"_s, u"N10"_s, u"N114"_s};
    return items.contains(menuItem) || menuItem.startsWith(u"N8"_s);
}
} // namespace ServerWait
