#include "Startup.h"
#include "data/DbError.h"
#include "data/TDM1.h"
#include "ui/Msg.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Startup {
TDM1 *openDataModule()
{
    try {
        return new TDM1;
    } catch (const DbError &) {
        Msg::error(u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s, u"错误"_s);
        return nullptr;
    }
}

void waitUntil(const QElapsedTimer &shown, int ms)
{
    const qint64 left = ms - shown.elapsed();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace Startup
