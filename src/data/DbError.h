#pragma once
#include <QString>
#include <QByteArray>
#include <stdexcept>

// A statement the engine rejected (or a dataset used out of turn). Carries the engine's
// message; one place in the application shows it and the handler that ran the
// statement stops there.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &msg, const QString &sql = {}, const QByteArray &state = {})
        : std::runtime_error(msg.toStdString()), m_msg(msg), m_sql(sql), m_state(state) {}
    QString message() const { return m_msg; }
    QString sql() const { return m_sql; }
    // The engine's code for the failure (a server's SQLSTATE), empty when it has none.
    QByteArray state() const { return m_state; }
    // A conflict with another program's work that running the work again resolves: a
    // serialization failure or a deadlock.
    bool isConflict() const { return m_state == "40001" || m_state == "40P01"; }
    bool isDuplicate() const { return m_state == "23505"; }
    // The server's connection lost (or never made).
    bool isConnectionLost() const { return m_state.startsWith("08") || m_state == "57P01"; }
private:
    QString m_msg;
    QString m_sql;
    QByteArray m_state;
};
