#pragma once
#include <QDate>
#include <QString>
#include <functional>

class DataModule;

// Work on the shop's database file as a whole: backup, restore, compaction, and the
// clearing of groups of tables. The file operations close the connection while they
// work and open it again afterwards (with the shop information), so every shared
// dataset is closed when they return.
namespace Maintenance {
// The folder "数据备份库" beside the program, created when missing.
QString backupFolder();
// <backup folder>/ODVyyyymmdd.bak
QString defaultBackupFile(const QDate &day = QDate::currentDate());
// A name chosen in the file dialog: kept when it contains ".bak" anywhere, otherwise
// ".bak" is appended.
QString withBakSuffix(const QString &name);

// True when path is a database of this program: it opens with our key, passes the
// engine's quick check and holds every table. The file itself is never changed (the
// check runs on a copy).
bool isOurDatabase(const QString &path);

// How far a file copy has come (bytes); answers false to stop it. A stopped copy leaves
// the files as they were, as a failed one does.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Copies the database file to target (replacing it). True on success; the connection is
// open again in both cases.
bool backup(DataModule &dm, const QString &target, const Progress &progress = {});
// Replaces the database file by source after checking that source is one of ours.
// On failure the database file is untouched and the connection stays open.
bool restore(DataModule &dm, const QString &source, const Progress &progress = {});
// Writes a compacted copy under the same key to <database>.tmp, then puts it in place of
// the database file. pauseMs: the wait after closing the connection.
bool compact(DataModule &dm, int pauseMs = 0);

// On a database server the same three run on the server: backup writes a pg_dump file
// (custom format) of the database, restore reads one back with pg_restore, compaction is
// VACUUM (ANALYZE). A restore is refused while other counters are connected.
// The other counters connected to the server's database (their names); empty on the file.
QStringList otherCounters(DataModule &dm);
// Why the last backup, restore or compaction failed in the server tools' words; empty
// when there are none (on the file, the failure is all there is to say).
QString lastServerError();

// The clearing groups, in the order the clear dialog runs them.
enum Group { BasicData, Members, Purchases, Sales, Stock, Finance };
// Runs the deletions of one group as one posting; the lists over its tables follow.
// Throws DbError when a statement is rejected (nothing of the group is kept then).
void clearGroup(DataModule &dm, Group group);
} // namespace Maintenance
