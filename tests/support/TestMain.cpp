#include "TestMain.h"
#include "ui/Application.h"
#include <QDir>
#include <cstring>
#include <memory>

namespace TestMain {
namespace {
std::vector<std::pair<const char *, Factory>> &registry()
{
    static std::vector<std::pair<const char *, Factory>> r;
    return r;
}
} // namespace

int registerTest(const char *name, Factory f)
{
    registry().emplace_back(name, std::move(f));
    return int(registry().size());
}

int runAll(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Application app(argc, argv);
    // "-only Class" runs one class; other arguments go to Qt Test.
    QStringList args = app.arguments();
    QString only;
    int ix = int(args.indexOf(QStringLiteral("-only")));
    if (ix >= 0 && ix + 1 < args.size()) {
        only = args[ix + 1];
        args.remove(ix, 2);
    }
    int failed = 0;
    for (auto &[name, make] : registry()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        std::unique_ptr<QObject> t(make());
        failed += QTest::qExec(t.get(), args);
    }
    return failed ? 1 : 0;
}
} // namespace TestMain

int main(int argc, char **argv) { return TestMain::runAll(argc, argv); }
