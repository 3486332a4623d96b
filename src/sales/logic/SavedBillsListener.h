#pragma once
#include <QObject>
#include <QString>

struct pg_conn;
class QSocketNotifier;

// Hears the server announce each sales bill a counter saved (OfflineCheckout::SavedChannel),
// on a session of its own watched by the event loop: the counter moves the number it shows
// past it at once rather than at its next save.
class SavedBillsListener : public QObject {
    Q_OBJECT
public:
    // `conninfo`: the shop's server (with a connect timeout). listening() false when it
    // did not answer.
    explicit SavedBillsListener(const QString &conninfo, QObject *parent = nullptr);
    ~SavedBillsListener() override;
    bool listening() const { return m_conn != nullptr; }

signals:
    void saved(const QString &dh);
    // The session ended (the server went away); nothing more is heard.
    void lost();

private:
    void readable();
    void drop();
    pg_conn *m_conn = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
