#pragma once
#include <QtTest>
#include <functional>
#include <vector>

// Test classes of one area register themselves; the area's program runs them all.
namespace TestMain {
using Factory = std::function<QObject *()>;
int registerTest(const char *name, Factory f);
// A role the test program plays as a separate process (a second copy of the program):
// `tst_<area> -child name args…` runs it instead of the tests and exits with its answer.
using Child = std::function<int(const QStringList &args)>;
int registerChild(const char *name, Child f);
// Starts this test program as a child playing that role (not waiting for it).
void startChild(QProcess &p, const char *name, const QStringList &args);
int runAll(int argc, char **argv);
} // namespace TestMain

#define ODV_TEST(Class) \
    static const int odv_registered_##Class = TestMain::registerTest(#Class, [] { return new Class; });
