#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>

// Small helpers shared by the benchmark programs.
namespace Bench {
// Best wall time of n runs, in milliseconds.
inline double bestOf(int n, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void report(const char *what, double ms, const char *target = "")
{
    std::printf("%-58s %10.2f ms  %s\n", what, ms, target);
}
} // namespace Bench
