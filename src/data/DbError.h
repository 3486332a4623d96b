#pragma once
#include <QString>
#include <stdexcept>

// A statement the engine rejected (or a dataset used out of turn). Carries the engine's
// message; one place in the application shows it and the handler that ran the
// statement stops there.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &msg, const QString &sql = {})
        : std::runtime_error(msg.toStdString()), m_msg(msg), m_sql(sql) {}
    QString message() const { return m_msg; }
    QString sql() const { return m_sql; }
private:
    QString m_msg;
    QString m_sql;
};
