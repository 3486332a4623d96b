#pragma once
#include <QString>

// One program per database file: an exclusive lock on "<database>.lock" beside the file
// itself (the path resolved through symbolic links, so a copy whose database is a link to
// another copy's file is refused too), held while the object lives. The system drops the lock when the program ends in any way (a
// crash or a kill included), so a lock a dead program left behind never blocks the next
// start. Programs the shop's program starts (a spreadsheet, the calculator) do not
// inherit it.
class DatabaseLock {
public:
    enum State { Held, Busy, Failed };
    explicit DatabaseLock(const QString &databasePath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    State state() const { return m_state; }
    QString lockPath() const { return m_path; }
    // Why the lock could not be taken (Failed).
    QString error() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    State m_state = Failed;
    QString m_error;
};
