#include "Startup.h"
#include "data/DbError.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include "util/DatabaseLock.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace Startup {
namespace {
std::unique_ptr<DatabaseLock> &heldLock()
{
    static std::unique_ptr<DatabaseLock> lock;
    return lock;
}
} // namespace

bool claimDatabase()
{
    // On a server any number of copies run: the server keeps them apart.
    if (DatabaseChoice::usesServer())
        return true;
    auto lock = std::make_unique<DatabaseLock>(AppPaths::databasePath());
    switch (lock->state()) {
    case DatabaseLock::Held:
        heldLock() = std::move(lock);
        return true;
    case DatabaseLock::Busy:
        Msg::info(u"本软件已经在运行！"_s);
        return false;
    case DatabaseLock::Failed:
        break;
    }
    Msg::error(u"无法锁定数据库文件（%1），软件无法运行！"_s.arg(lock->error()), u"错误"_s);
    return false;
}

void releaseDatabase() { heldLock().reset(); }

DataModule *openDataModule()
{
    try {
        return new DataModule;
    } catch (const DbError &e) {
        if (DatabaseChoice::usesServer()) {
            // The server named and why it did not open; nothing else opens.
            Msg::error(e.message(), u"错误"_s);
            return nullptr;
        }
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
