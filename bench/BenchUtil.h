#pragma once
#include "data/Connection.h"
#include "data/SqlCipherEngine.h"
#include "util/Decimal.h"
#include <ctime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlcipher/sqlite3.h>
#include <vector>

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

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
inline double worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Runs in order: the first is the cold one (nothing cached yet), the rest warm.
inline void reportRuns(const char *what, const std::vector<double> &runs, const char *target = "")
{
    if (runs.empty())
        return;
    const std::vector<double> warm(runs.begin() + 1, runs.end());
    std::printf("%-58s cold %8.2f  warm median %8.2f  worst %8.2f ms  %s\n", what, runs.front(), median(warm),
                worst(runs), target);
}

// The whole process's resident memory (the engine's page cache included), in megabytes.
// CPU time of this thread, to tell the program's own work from waiting on a busy machine.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Reads each column of the current row from `from` on, as the program reads a row it
// shows; the sum of what was read, so that no reading is left out.
inline qint64 readColumns(sqlite3_stmt *st, int from = 0)
{
    qint64 read = 0;
    for (int c = from, n = sqlite3_column_count(st); c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: read += sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: read += qint64(sqlite3_column_double(st, c)); break;
        case SQLITE_TEXT: read += *sqlite3_column_text(st, c); break;
        default: break;
        }
    }
    return read;
}

// The bare engine beside the program: the engine's own handle of the connection's writing
// session, statements prepared on it (the caller finalizes them), and values bound and read
// the way the program binds and reads them.
inline sqlite3 *handle(Connection &c) { return SqlCipherEngine::nativeHandle(c.engine()); }

inline sqlite3_stmt *prepare(Connection &c, const QString &sql)
{
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(handle(c), u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle(c))), sql);
    return st;
}

inline void bindValue(sqlite3_stmt *st, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
    } else if (v.typeId() == qMetaTypeId<Decimal>()) {
        sqlite3_bind_double(st, index, v.value<Decimal>().toDouble());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, index, v.toDouble());
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt
               || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(st, index, v.toLongLong());
    } else {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

inline QVariant columnValue(sqlite3_stmt *st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        return QVariant::fromValue(Decimal::fromDouble(sqlite3_column_double(st, col)));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    default:
        return {};
    }
}

inline double rssMb() { return statusKb("VmRSS") / 1024.0; }
inline double peakRssMb() { return statusKb("VmHWM") / 1024.0; }
} // namespace Bench
