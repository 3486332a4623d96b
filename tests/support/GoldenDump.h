#pragma once
#include "TableDump.h"
#include <QFile>
#include <QtTest>

// The whole database after a scenario of postings, against the rows captured in a text
// file under tests/<area>/golden/ (one TableDump line a row). ORDAVIN_GOLDEN_WRITE=1
// writes the file instead of comparing: for capturing it from code known to be right.
// Left out: what a new database holds that differs each time (the salted password of
// the administrator, the walk-in customer's card date, which is the day it was made).
namespace GoldenDump {
inline const QStringList Unstable{QStringLiteral("yhmm"), QStringLiteral("kkrq")};

inline QString path(const char *area, const char *name)
{
    return QStringLiteral(ODV_SOURCE_DIR "/tests/%1/golden/%2").arg(QLatin1String(area), QLatin1String(name));
}

// Empty when the dump matches; otherwise the lines that differ ("+ " found, "- " expected).
inline QStringList compare(Connection &c, const QString &file, const QStringList &skip = Unstable)
{
    const QStringList now = TableDump::rows(c, skip);
    QFile f(file);
    if (qEnvironmentVariableIntValue("ORDAVIN_GOLDEN_WRITE") == 1) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {QStringLiteral("cannot write ") + file};
        f.write((now.join(u'\n') + u'\n').toUtf8());
        return {};
    }
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("no golden file ") + file};
    const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (expected == now)
        return {};
    QStringList diff = TableDump::difference(expected, now);
    if (diff.isEmpty())
        diff << QStringLiteral("same rows in another order");
    return diff;
}
} // namespace GoldenDump

// Fails with the differing rows when the database is not as the golden file says.
#define ODV_COMPARE_GOLDEN(conn, area, name)                                                   \
    do {                                                                                       \
        const QStringList odv_diff = GoldenDump::compare((conn), GoldenDump::path(area, name)); \
        QVERIFY2(odv_diff.isEmpty(), qPrintable(odv_diff.join(u'\n')));                        \
    } while (false)
