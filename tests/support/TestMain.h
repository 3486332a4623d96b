#pragma once
#include <QtTest>
#include <functional>
#include <vector>

// Test classes of one area register themselves; the area's program runs them all.
namespace TestMain {
using Factory = std::function<QObject *()>;
int registerTest(const char *name, Factory f);
int runAll(int argc, char **argv);
} // namespace TestMain

#define ODV_TEST(Class) \
    static const int odv_registered_##Class = TestMain::registerTest(#Class, [] { return new Class; });
