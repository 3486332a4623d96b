/*
 * Wraps one engine statement for a Connection, which supplies it either as the statement's own or
 * from its cache; the wrapper binds parameters, steps through rows and reads columns, turning each
 * engine failure into a DbError that carries the statement text. Stepping ties it to the
 * connection: the first step of a writing execution makes the connection flush pending readers and
 * note the written table, and the end of each execution resets the statement and has the
 * connection announce changes. Destruction deletes an owned statement, or hands a cached one back
 * only while the connection's generation is unchanged.
 */
#include "Statement.h"
#include "Connection.h"
#include "data/Values.h"
#include "data/Engine.h"

using namespace Qt::StringLiterals;

// acquire reports in m_owned who owns the statement; the generation taken now tells the destructor
// whether the connection has been closed since.
Statement::Statement(Connection &c, const QString &sql) : m_conn(c), m_sql(sql)
{
    m_st = c.acquire(sql, m_owned);
    m_generation = c.generation();
}

Statement::~Statement()
{
    // A statement of its own outlives a closed connection (the engine closes its session
    // after the last statement goes); a cached one went with the close.
    if (m_owned)
        delete m_st;
    else if (m_conn.generation() == m_generation)
        m_conn.release(m_st, false);
}

void Statement::fail() const
{
    // Carries the engine's message and error state together with this statement's text.
    throw DbError(m_st->errorMessage(), m_sql, m_st->errorState());
}

void Statement::check(bool ok) const
{
    if (!ok)
        fail();
}

Statement &Statement::bind(int index, const QString &v)
{
    // Bound as UTF-8 bytes with an explicit length.
    const QByteArray u = v.toUtf8();
    check(m_st->bindText(index, u.constData(), int(u.size())));
    return *this;
}

Statement &Statement::bind(int index, const Decimal &v)
{
    check(m_st->bindReal(index, v.toDouble()));
    return *this;
}

Statement &Statement::bind(int index, qint64 v)
{
    check(m_st->bindInteger(index, v));
    return *this;
}

Statement &Statement::bind(int index, double v)
{
    check(m_st->bindReal(index, v));
    return *this;
}

Statement &Statement::bind(int index, const QVariant &v)
{
    if (index < 1 || index > m_st->parameterCount())
        check(m_st->bindNull(index));   // out of range: refused with the engine's word for it
    // An index in range is bound by Connection::bindValue, which chooses the engine type from the
    // variant.
    Connection::bindValue(*m_st, index, v);
    return *this;
}

Statement &Statement::bindNull(int index)
{
    check(m_st->bindNull(index));
    return *this;
}

int Statement::parameterIndex(const QString &name) const
{
    const QByteArray n = name.toUtf8();
    int i = m_st->parameterIndex(n);
    // A bare name such as id is retried as :id, @id and $id in that order, and the first one found
    // wins; a name starting with any other character is tried only as given.
    if (i == 0 && !name.isEmpty() && name.front().isLetterOrNumber()) {
        for (const char *prefix : {":", "@", "$"}) {
            if ((i = m_st->parameterIndex(QByteArray(prefix) + n)) > 0)
                break;
        }
    }
    // Zero means no such parameter, an empty name included, and is an error rather than an index.
    if (i == 0)
        throw DbError(u"没有参数 %1"_s.arg(name), m_sql);
    return i;
}

bool Statement::step()
{
    // m_started marks one execution, so the flush and the change note happen once, before its
    // first engine step, and again only after the statement has been reset.
    if (!m_started) {
        // A write first lets the datasets still reading their result read the rest, so
        // that they keep the result as it stood when they were opened.
        if (!m_st->isReadOnly()) {
            m_conn.flushPending();
            m_conn.noteChanged(m_conn.writtenTable(m_sql));
        }
        m_started = true;
    }
    const EngineStatement::Step rc = m_st->step();
    if (rc == EngineStatement::Row)
        return true;
    // Finishing resets the statement so that it can run again without an explicit reset, then lets
    // the connection announce what changed.
    if (rc == EngineStatement::Done) {
        m_st->reset();
        m_started = false;
        m_conn.announceChanges();
        return false;
    }
    // Message and state are copied before the reset, and the reset comes before the throw so that
    // the statement can be stepped afresh afterwards.
    const QString msg = m_st->errorMessage();
    const QByteArray state = m_st->errorState();
    m_st->reset();
    m_started = false;
    throw DbError(msg, m_sql, state);
}

bool Statement::next() { return step(); }

// Steps through every row, discarding each, and returns the connection's change count after the
// last step.
int Statement::run()
{
    while (step()) {}
    return m_conn.changes();
}

Statement &Statement::reset()
{
    m_st->reset();
    m_started = false;
    return *this;
}

int Statement::columnCount() const { return m_st->columnCount(); }

QString Statement::columnName(int col) const { return m_st->columnName(col); }

// Case-insensitive, and the first match wins; -1 when no column has the name.
int Statement::columnIndex(const QString &name) const
{
    for (int c = 0, n = columnCount(); c < n; ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant Statement::value(int col) const { return Connection::columnValue(*m_st, col); }
QString Statement::text(int col) const { return Values::text(value(col)); }
// The view is built on the engine's pointer without a copy; null, integer and real columns give an
// empty view.
QByteArrayView Statement::bytes(int col) const
{
    const EngineValue v = m_st->value(col);
    return v.type == EngineValue::Text || v.type == EngineValue::Blob ? QByteArrayView(v.bytes, v.size)
                                                                      : QByteArrayView();
}

Decimal Statement::dec(int col) const
{
    // Numbers straight from the engine, without a variant between them (loops over many rows).
    const EngineValue v = m_st->value(col);
    // Null gives a default Decimal, and text or blob columns fall back to conversion through the
    // variant.
    switch (v.type) {
    case EngineValue::Real:
        return Decimal::fromDouble(v.real);
    case EngineValue::Integer:
        return Decimal::fromInt(v.integer);
    case EngineValue::Null:
        return {};
    default:
        return Values::decimal(value(col));
    }
}
// Read straight from the engine, without the variant path that value() takes.
qint64 Statement::integer(int col) const { return m_st->columnInteger(col); }
bool Statement::isNull(int col) const { return m_st->columnType(col) == EngineValue::Null; }
