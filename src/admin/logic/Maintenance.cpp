/*
 * Carries out the whole-database work for the maintenance dialogs. Backup, restore and compaction
 * go to a Keeping tool for the connection, and table groups are cleared by plain statements. Each
 * file operation builds a fresh Keeping with a program of two callbacks: one closes every shared
 * dataset before the file is touched, the other reopens the connection afterwards. keep records
 * the tool's error text in a shared string that lastServerError reads back. clearGroup runs all
 * the statements of one group inside a single posting.
 */
#include "Maintenance.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/FileKeeping.h"
#include "data/Posting.h"
#include "data/Schema.h"
#include "masterdata/logic/GoodsNames.h"
#include "util/AppPaths.h"
#include <QDir>

using namespace Qt::StringLiterals;

namespace {
// What the data module does around work on the whole database.
Keeping::Program program(DataModule &dm)
{
    // The lambdas hold dm by reference, so the program can only be used while dm lives; keep uses
    // it within the same call.
    Keeping::Program p;
    p.closeLists = [&dm] {
        for (Dataset *d : dm.datasets())
            d->close();
        // Nor may the goods names being read in the background hold on to the database.
        if (dm.goodsNames)
            dm.goodsNames->waitForReading();
    };
    // ensureColumns runs before shopInfo->open, so the shop information is read from tables that
    // already have every column.
    p.reopen = [&dm](const QString &location) {
        dm.connection.open(location, Schema::databaseKey());
        // A restored backup may come from before the shop's later settings.
        Schema::ensureColumns(dm.connection);
        dm.shopInfo->open();
    };
    return p;
}

QString &lastError()
{
    // Function-local static: one text for the whole run, written only on a failure and not cleared
    // by a later success.
    static QString e;
    return e;
}

// Runs one piece of keeping and notes why it failed, in its tool's words.
bool keep(DataModule &dm, const std::function<bool(Keeping &)> &work)
{
    // A new tool for each call; its error text is copied out before the unique_ptr frees it on
    // return.
    const std::unique_ptr<Keeping> k = Keeping::of(dm.connection, program(dm));
    const bool ok = work(*k);
    if (!ok)
        lastError() = k->error();
    return ok;
}
} // namespace

namespace Maintenance {
QString backupFolder()
{
    const QString dir = AppPaths::file(u"数据备份库"_s);
    QDir().mkpath(dir);
    return dir;
}

QString defaultBackupFile(const QDate &day)
{
    return QDir(backupFolder()).filePath(u"ODV"_s + day.toString(u"yyyyMMdd"_s) + u".bak"_s);
}

// The test is contains, not endsWith: "shop" becomes "shop.bak", while "shop.bak.old" stays as it
// is.
QString withBakSuffix(const QString &name)
{
    return name.contains(u".bak"_s) ? name : name + u".bak"_s;
}

bool isOurDatabase(const QString &path) { return isShopFile(path); }

QString lastServerError() { return lastError(); }

// Built without a program, since listing the sessions neither closes nor reopens anything.
QStringList otherCounters(DataModule &dm) { return Keeping::of(dm.connection)->otherSessions(); }

bool backup(DataModule &dm, const QString &target, const Progress &progress)
{
    return keep(dm, [&](Keeping &k) { return k.backup(target, progress); });
}

bool restore(DataModule &dm, const QString &source, const Progress &progress)
{
    return keep(dm, [&](Keeping &k) { return k.restore(source, progress); });
}

bool compact(DataModule &dm, int pauseMs)
{
    return keep(dm, [&](Keeping &k) { return k.compact(pauseMs); });
}

// Some groups keep rows. Members keeps the kh row whose bm is '0' and the walk-in level in dj.
// BasicData keeps the administrator's operator row and rights. Stock zeroes the stock quantity and
// value of the goods instead of deleting them.
void clearGroup(DataModule &dm, Group group)
{
    const QString admin = QString::fromUtf16(Schema::AdminName);
    QList<Query> steps;
    switch (group) {
    case BasicData:
        steps = {Query(u"delete from ghs"_s), Query(u"delete from yg"_s), Query(u"delete from sp"_s),
                 Query(u"delete from lb"_s), Query(u"delete from dw"_s),
                 Query({u"delete from yhsz where yhmc<>?"_s}, {admin}),
                 Query({u"delete from quanxian where yh<>?"_s}, {admin})};
        break;
    case Members:
        steps = {Query(u"delete from kh where bm<>'0'"_s),
                 Query({u"delete from dj where dj<>?"_s}, {QString::fromUtf16(Schema::WalkInName)}),
                 Query(u"delete from zp"_s), Query(u"delete from duihuan"_s)};
        break;
    case Purchases:
        steps = {Query(u"delete from cgfx"_s), Query(u"delete from cgtj1"_s)};
        break;
    case Sales:
        steps = {Query(u"delete from xsglz"_s), Query(u"delete from xsglc"_s), Query(u"delete from xsfx"_s),
                 Query(u"delete from xstj1"_s), Query(u"delete from xstj2"_s)};
        break;
    case Stock:
        steps = {Query(u"delete from rklx"_s), Query(u"delete from cklx"_s), Query(u"delete from rkfx"_s),
                 Query(u"delete from ckfx"_s), Query(u"update sp set kcsl=0,kcje=0"_s)};
        break;
    case Finance:
        steps = {Query(u"delete from yffx"_s), Query(u"delete from ysfx"_s), Query(u"delete from fkfx"_s),
                 Query(u"delete from skfx"_s), Query(u"delete from szxm"_s), Query(u"delete from szfx"_s)};
        break;
    }
    // Every statement runs in the one posting, so a rejected one throws out of Posting::run and
    // none of the group's earlier deletions stay.
    Posting::run(dm.connection, [&](int) {
        for (const Query &s : std::as_const(steps))
            dm.connection.exec(s.text(), s.values);
    });
}
} // namespace Maintenance
