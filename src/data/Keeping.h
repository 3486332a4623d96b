#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Connection;

// Keeping a shop's database whole: a backup written, one read back, the space of deleted
// rows given back, and who else is connected. Each engine keeps its database its own way
// (a file is copied while nothing has it open; a server dumps and restores with its own
// tools while the counters go on), so the program asks the connection's engine for its
// way (Engine::keeping) and never which engine it is.
class Keeping {
public:
    // How far a copy has come (bytes; 0 of 0 when the work cannot tell); answers false to
    // stop it. A stopped copy leaves everything as it was, as a failed one does.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // What the program above the connection does around work on the whole database: closes
    // every list and lets go of whatever reads in the background, and opens the connection
    // again at `location` with what it needs from the start (the shop's settings).
    struct Program {
        std::function<void()> closeLists;
        std::function<void(const QString &location)> reopen;
    };

    virtual ~Keeping() = default;

    // Each returns false when it failed; the database is then as it was and the
    // connection open.
    virtual bool backup(const QString &target, const Progress &progress) = 0;
    virtual bool restore(const QString &source, const Progress &progress) = 0;
    // pauseMs: a wait with the database closed, where the work closes it.
    virtual bool compact(int pauseMs) = 0;
    // The other counters connected to the same database (their names); empty for a
    // database of this program's own.
    virtual QStringList otherSessions() = 0;
    // Why the last backup, restore or compaction failed, in the words of the tool that did
    // it; empty when there are none beyond the failure itself.
    virtual QString error() const = 0;
    // Why the shop cannot move to a database server from here (it is on one already);
    // empty when it can.
    virtual QString whyNotMovable() const = 0;

    // The way of c's engine; while c is closed, that of the database file it was opened on
    // (or the shop's file beside the program).
    static std::unique_ptr<Keeping> of(Connection &c, const Program &program = {});
};
