#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

class Connection;
class Engine;
class ServerDeadline;

// A counter's own copy of what selling needs, in an encrypted file beside the program (the
// shop file's format and tables, so the counter's statements read it as they read the
// shop's): goods, members, member levels, employees, the shop's receipt texts and printing
// settings, the operators' permissions, and a verifier of the password of each operator who
// logged in here while online.
//
// Kept fresh from what changed on the server since the last refresh, on sessions of its
// own: one thread uses an object at a time (the counter's refresher thread); the counter
// reads the file through a connection of its own meanwhile and sees each refresh whole.
class LocalCopy {
public:
    // `path`: the copy's file (made when missing); `conninfo`: the shop's server. A round
    // trip to the server waiting longer than `roundTripLimitMs` ends the refresh as a lost
    // connection does (a server that never answers).
    LocalCopy(const QString &path, const QString &conninfo, int roundTripLimitMs = 10000);
    ~LocalCopy();
    LocalCopy(const LocalCopy &) = delete;
    LocalCopy &operator=(const LocalCopy &) = delete;

    struct Figures {
        bool whole = false;   // a first (or complete) copy rather than the changes
        int rows = 0;         // rows written or removed
        qint64 ms = 0;
        qint64 indexMs = 0;   // of which making the indexes after a whole copy
    };
    // The changes since the last refresh, or the whole copy when there is none yet (or it
    // is of another database). Throws DbError when the server does not answer; the copy
    // then stays as it was.
    Figures refresh();
    // Everything again, whatever the copy holds.
    Figures copyAll();

    // When the copy last matched the server (invalid: never).
    QDateTime refreshedAt();
    // Closes the sessions (the next refresh opens them again).
    void close();

    // At an online login: a verifier of the operator's password kept in the copy, so that
    // the operator can log in at this counter while the server is away.
    void rememberLogin(const QString &name, const QString &password);
    // Offline: whether the operator logged in here online with this password, and holds
    // the right to sell.
    bool mayLogIn(const QString &name, const QString &password);

    // The copy's file, for the counter's own connection to it.
    QString path() const { return m_path; }
    static QByteArray key();

private:
    Connection &local();
    Engine &server();
    Figures copy(bool whole);

    QString m_path;
    QString m_conninfo;
    std::unique_ptr<Connection> m_local;
    std::unique_ptr<Engine> m_server;
    std::unique_ptr<ServerDeadline> m_deadline;
    int m_limit;
};
