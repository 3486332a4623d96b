#include "Statement.h"
#include "Connection.h"
#include "Dataset.h"
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

Statement::Statement(Connection &c, const QString &sql) : m_conn(c), m_sql(sql)
{
    m_st = c.acquire(sql, m_owned);
    m_generation = c.generation();
}

Statement::~Statement()
{
    // A statement of its own outlives a closed connection (the engine closes it after the
    // last statement goes); a cached one went with the close.
    if (m_owned)
        sqlite3_finalize(m_st);
    else if (m_conn.generation() == m_generation)
        m_conn.release(m_st, false);
}

void Statement::fail(int rc) const
{
    QString msg = QString::fromUtf8(sqlite3_errmsg(m_conn.handle()));
    if (msg.isEmpty() || rc == SQLITE_RANGE)
        msg = QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(msg, m_sql);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement &Statement::bind(int index, const QString &v)
{
    const QByteArray u = v.toUtf8();
    check(sqlite3_bind_text(m_st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, const Decimal &v)
{
    check(sqlite3_bind_double(m_st, index, v.toDouble()));
    return *this;
}

Statement &Statement::bind(int index, qint64 v)
{
    check(sqlite3_bind_int64(m_st, index, v));
    return *this;
}

Statement &Statement::bind(int index, double v)
{
    check(sqlite3_bind_double(m_st, index, v));
    return *this;
}

Statement &Statement::bind(int index, const QVariant &v)
{
    if (index < 1 || index > sqlite3_bind_parameter_count(m_st))
        fail(SQLITE_RANGE);
    Connection::bindValue(m_st, index, v);
    return *this;
}

Statement &Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_st, index));
    return *this;
}

int Statement::parameterIndex(const QString &name) const
{
    const QByteArray n = name.toUtf8();
    int i = sqlite3_bind_parameter_index(m_st, n.constData());
    if (i == 0 && !name.isEmpty() && name.front().isLetterOrNumber()) {
        for (const char *prefix : {":", "@", "$"}) {
            if ((i = sqlite3_bind_parameter_index(m_st, (QByteArray(prefix) + n).constData())) > 0)
                break;
        }
    }
    if (i == 0)
        throw DbError(u"没有参数 %1"_s.arg(name), m_sql);
    return i;
}

bool Statement::step()
{
    if (!m_started) {
        // A write first lets the datasets still reading their result read the rest, so
        // that they keep the result as it stood when they were opened.
        if (!sqlite3_stmt_readonly(m_st))
            m_conn.flushPending();
        m_started = true;
    }
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_st);
        m_started = false;
        return false;
    }
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_conn.handle()));
    sqlite3_reset(m_st);
    m_started = false;
    throw DbError(msg, m_sql);
}

bool Statement::next() { return step(); }

int Statement::run()
{
    while (step()) {}
    return sqlite3_changes(m_conn.handle());
}

Statement &Statement::reset()
{
    sqlite3_reset(m_st);
    m_started = false;
    return *this;
}

int Statement::columnCount() const { return sqlite3_column_count(m_st); }

QString Statement::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(m_st, col)); }

int Statement::columnIndex(const QString &name) const
{
    for (int c = 0, n = columnCount(); c < n; ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant Statement::value(int col) const { return Connection::columnValue(m_st, col); }
QString Statement::text(int col) const { return Dataset::toText(value(col)); }
QByteArrayView Statement::bytes(int col) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_st, col));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_st, col)) : QByteArrayView();
}

Decimal Statement::dec(int col) const
{
    // Numbers straight from the engine, without a variant between them (loops over many rows).
    switch (sqlite3_column_type(m_st, col)) {
    case SQLITE_FLOAT:
        return Decimal::fromDouble(sqlite3_column_double(m_st, col));
    case SQLITE_INTEGER:
        return Decimal::fromInt(sqlite3_column_int64(m_st, col));
    case SQLITE_NULL:
        return {};
    default:
        return Dataset::toDecimal(value(col));
    }
}
qint64 Statement::integer(int col) const { return sqlite3_column_int64(m_st, col); }
bool Statement::isNull(int col) const { return sqlite3_column_type(m_st, col) == SQLITE_NULL; }
