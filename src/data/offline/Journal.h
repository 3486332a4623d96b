#pragma once
#include "util/Decimal.h"
#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Connection;

// A sales line of a bill made offline, priced as the counter priced it.
struct OfflineLine {
    QString txm, ppgg, dw, zkbj;
    Decimal sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli;
};

// A bill made offline: its header as checkout saves it, what was due and paid, its lines,
// and where it stands.
struct OfflineBill {
    // Resolved: a refused bill the administrator settled by other means (entered again by
    // hand, say); kept with his note, never sent.
    enum class State { Waiting, Sent, Refused, Resolved };
    qint64 seq = 0;    // the journal's order
    QString key;       // applied on the server once under this key
    QString dh;
    QDate kdrq, rq;
    QString zhidan, jsr, hybm, hymc, bz;
    Decimal bcjf, hjsl, hjje, due, paid;
    std::vector<OfflineLine> lines;
    State state = State::Waiting;
    QString reason;    // why the server refused it
    QString note;      // how the administrator resolved it
};

// The counter's journal of bills made offline, in an encrypted file of its own (the local
// copy can be made again from the server; this file cannot). A bill is written whole in
// one transaction before its receipt prints, and stays until the server has it.
//
// Bill numbers: while online the counter claims blocks of a day's numbers on the server
// (today's and tomorrow's, a new one when less than half is left); offline it numbers
// from its blocks only, so two counters never give the same number and the number keeps
// its form "XS" + yyyyMMdd + four digits.
class Journal {
public:
    explicit Journal(const QString &path);   // made when missing; throws DbError
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // Online: tops up the counter's blocks for `today` and the day after, each of `size`
    // numbers, on the server (its own short transaction per block). Throws DbError.
    void claimNumbers(Connection &server, const QString &counter, const QDate &today, int size = 100);
    // The number the next bill of the day gets, without taking it; none when the blocks
    // of the day are used up.
    std::optional<QString> nextNumber(const QDate &day);

    // Writes the bill (all or nothing) under the next number of its day (kdrq) and a new
    // key; answers the bill as written. Throws DbError when no number is left, writing
    // nothing.
    OfflineBill record(OfflineBill bill);

    int waitingCount();
    // In the journal's order.
    std::vector<OfflineBill> bills(OfflineBill::State state);
    void markSent(qint64 seq);
    void markRefused(qint64 seq, const QString &reason);
    // A refused bill the administrator resolved goes out again with the next sending.
    void sendAgain(qint64 seq);
    // A refused bill the administrator settled otherwise: kept as resolved with his note
    // (why, who, what was done), never sent. DbError when the bill is not a refused one
    // (nothing is dropped here, and a bill sent stays sent).
    void resolve(qint64 seq, const QString &note);

    Connection &connection() { return *m_c; }

private:
    std::unique_ptr<Connection> m_c;
};
