#pragma once
#include "data/offline/OfflineMode.h"
#include <QObject>
#include <QString>
#include <memory>

class DataModule;

// This counter's link to the shop's server, for the run (server mode only; the file engine
// has none): whether it sells online or from its local copy, the bills waiting in its
// journal, and the data the counter works on. The link's own thread tops up the bill
// numbers, sends the journal through the checkout posting and keeps the copy fresh.
class CounterLink : public QObject {
    Q_OBJECT
public:
    struct Paths {
        QString copy, journal;
    };
    // The copy and the journal beside the program's settings.
    static Paths paths();

    // Starts the link of the run. `startedOffline`: the login was made from the copy (the
    // program's data module is on it). Replaces a link already running.
    static CounterLink *start(bool startedOffline, int intervalMs = 3000);
    // Ends the link (its thread finishes the bill it sends); nothing is lost.
    static void stop();
    // nullptr on the file engine or before the login.
    static CounterLink *instance();
    // Whether the counter sells from its copy now (false without a link).
    static bool isOffline();
    // The shop's server as the program's login names it.
    static QString serverConninfo();

    OfflineMode::Status status() const;
    bool offline() const;
    // Whether the program's own data module is on the server (false after an offline login:
    // the windows other than the counter then wait for a restart on the server).
    bool programOnServer() const { return !m_startedOffline; }
    // What the counter reads and writes now: the copy while offline, else the server.
    DataModule &counterData();
    DataModule &copyData();
    DataModule &serverData();

    // A posting found the connection gone: offline at once; the link tries the server.
    void connectionLost();
    std::optional<QString> nextNumber(const QDate &day);
    // The bill written whole to the journal (before its receipt prints), under its number.
    OfflineBill save(const OfflineBill &bill);
    void wake();

    ~CounterLink() override;

signals:
    // Online or offline, the bills waiting, when the copy was last seen (on the window's
    // thread).
    void changed();

private:
    CounterLink(bool startedOffline, int intervalMs);

    bool m_startedOffline;
    std::unique_ptr<DataModule> m_copy;
    std::unique_ptr<DataModule> m_server;
    std::unique_ptr<OfflineMode> m_mode;
};
