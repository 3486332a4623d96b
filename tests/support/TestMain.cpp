/*
 * Keeps two process-wide lists, one of test classes and one of child roles, filled by registerTest
 * and registerChild from static initialisers, and a main that uses them. runAll first looks for
 * -child and runs only that role. Otherwise it runs every registered class, or the one named by
 * -only, through Qt Test with the remaining arguments, and returns 1 if any failed. startChild
 * launches this same executable with -child, so a test can drive a second copy of the program.
 */
#include "TestMain.h"
#include "print/ListLayout.h"
#include "ui/Application.h"
#include <QDir>
#include <cstring>
#include <memory>

namespace TestMain {
namespace {
std::vector<std::pair<const char *, Factory>> &registry()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers never reach a list that is not yet built.
    static std::vector<std::pair<const char *, Factory>> r;
    return r;
}
std::vector<std::pair<const char *, Child>> &children()
{
    static std::vector<std::pair<const char *, Child>> r;
    return r;
}
} // namespace

int registerTest(const char *name, Factory f)
{
    registry().emplace_back(name, std::move(f));
    return int(registry().size());
}

int registerChild(const char *name, Child f)
{
    children().emplace_back(name, std::move(f));
    return int(children().size());
}

void startChild(QProcess &p, const char *name, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("-child"), QString::fromLatin1(name)} + args);
}

int runAll(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Application app(argc, argv);
    installListOutput();   // the list windows print and export as in the program
    // "-only Class" runs one class; other arguments go to Qt Test.
    QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("-child")) {
        for (auto &[name, run] : children())
            if (args[2] == QLatin1String(name))
                return run(args.mid(3));
        // An unknown role exits with 127 and runs no tests.
        return 127;
    }
    QString only;
    int ix = int(args.indexOf(QStringLiteral("-only")));
    if (ix >= 0 && ix + 1 < args.size()) {
        only = args[ix + 1];
        // Removing -only and its value keeps Qt Test from receiving an argument it does not
        // accept.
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
