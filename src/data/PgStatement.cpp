/*
 * Runs the program's translated statements on the database server through libpq, one object per
 * statement over a shared session. Preparing gives the statement a name unique on the session's
 * connection, or takes over a name the session kept for the same text, and learns its result
 * columns in the same round trip. Values are bound as text (or binary for blobs) per parameter;
 * the first step() sends the statement, later ones walk the rows of the held result. A query read
 * in parts inside a transaction goes through a cursor fetched in batches instead. The session's
 * epoch and shape counters tell whether the prepared name still holds, and at destruction the name
 * goes back to the session to keep or to close.
 */
#include "PgSession.h"
#include "data/DbError.h"
#include <QLocale>
#include <QVarLengthArray>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace PgTypes;

namespace {

class PgStatement final : public EngineStatement {
public:
    PgStatement(std::shared_ptr<PgEngine::Session> s, PgSql::Statement t) : m_s(std::move(s)), m_t(std::move(t))
    {
        m_values.resize(m_t.parameters);
        // Every parameter starts as NULL: one never bound is sent as SQL NULL.
        m_null.assign(size_t(m_t.parameters), true);
        // Held as int per parameter because libpq takes the formats as an int array: 0 for text, 1
        // for binary.
        m_binary.assign(size_t(m_t.parameters), 0);
    }
    ~PgStatement() override
    {
        closeCursor();
        if (m_result)
            PQclear(m_result);
        // Only a name prepared on the current connection exists on the server; with the same shape
        // it is kept for the next statement of this text, otherwise queued for closeUnused() to
        // free.
        if (!m_name.isEmpty() && m_epoch == m_s->epoch) {
            if (m_shape == m_s->shape)
                m_s->keep(m_t.text, m_name, std::move(m_fields));
            else
                m_s->closing << m_name;
        }
    }

    // Prepares on the server and learns the result's columns. Throws DbError.
    void prepare()
    {
        m_epoch = m_s->epoch;
        m_shape = m_s->shape;
        m_name.clear();
        m_fields.clear();
        // Such a statement has no name, which execute() takes as the sign to send its text as it
        // stands.
        if (m_t.kind == PgSql::Statement::Other && m_t.parameters == 0)
            return;   // a definition or a command: sent as it is when run
        // Taking over a kept statement costs no round trip; the fields come with it.
        if (std::optional<PgEngine::Session::Kept> k = m_s->takeKept(m_t.text)) {
            m_name = std::move(k->name);
            m_fields = std::move(k->fields);
            return;
        }
        m_s->closeUnused();
        // Names come from the session's counter, so the fifth statement prepared on a session is
        // "odv5" and no two collide.
        const QByteArray name = "odv" + QByteArray::number(++m_s->names);
        PGconn *c = m_s->conn;
        // Prepared and described in one round trip: the description, or nullptr when the
        // statement was refused.
        auto tryPrepare = [&](const Oid *types) -> PGresult * {
            std::vector<PGresult *> r = m_s->pipeline(2, [&] {
                return PQsendPrepare(c, name.constData(), m_t.text.constData(), m_t.parameters, types)
                       && PQsendDescribePrepared(c, name.constData());
            });
            // An empty answer means the connection could not take the commands; fail() throws.
            if (r.empty())
                m_s->fail(m_t.text);
            // A refused prepare leaves the description's result meaningless, so both are freed.
            const bool good = m_s->ok(r[0]);
            PQclear(r[0]);
            if (!good) {
                PQclear(r[1]);
                return nullptr;
            }
            return r[1];
        };
        PGresult *d = tryPrepare(nullptr);
        if (!d) {
            // A parameter whose type nothing in the statement tells ("SELECT ?"): as text.
            if (m_s->state != "42P18" && m_s->state != "42725")
                throw DbError(m_s->error, QString::fromUtf8(m_t.text), m_s->state);
            std::vector<Oid> text(size_t(m_t.parameters), TextOid);
            d = tryPrepare(text.data());
            if (!d)
                throw DbError(m_s->error, QString::fromUtf8(m_t.text), m_s->state);
        }
        m_name = name;
        if (!m_s->ok(d)) {
            PQclear(d);
            throw DbError(m_s->error, QString::fromUtf8(m_t.text), m_s->state);
        }
        // With RETURNING id the rows are the new ids, read by execute(), so no columns are shown.
        if (!m_t.returnsId) {
            for (int i = 0; i < PQnfields(d); ++i) {
                ResultField f{QString::fromUtf8(PQfname(d, i)), PQftype(d, i), PQftable(d, i), PQftablecol(d, i), i};
                // Skipped columns leave gaps, which is why `at` keeps the server's position: if
                // server column 0 is skipped, field 0 reads from column 1.
                if (f.table != InvalidOid && m_s->ownColumn(f.table, f.column, f.name))
                    continue;
                m_fields.push_back(std::move(f));
            }
        }
        PQclear(d);
    }

    int parameterCount() const override { return m_t.parameters; }
    int parameterIndex(const QByteArray &name) const override
    {
        const qsizetype i = m_t.names.indexOf(name);
        // Positions are from 1, and 0 means no parameter of that name; names keep their sign, so
        // ":id" and "@id" differ.
        return i < 0 ? 0 : int(i) + 1;
    }
    bool bindNull(int i) override
    {
        if (!range(i))
            return false;
        m_null[size_t(i - 1)] = true;
        return true;
    }
    bool bindInteger(int i, qint64 v) override { return set(i, QByteArray::number(v)); }
    bool bindReal(int i, double v) override
    {
        // The shortest text that reads back as the same double.
        return set(i, QByteArray::number(v, 'g', QLocale::FloatingPointShortest));
    }
    bool bindText(int i, const char *utf8, int size, bool) override
    {
        // A negative size means the text ends at its NUL.
        return set(i, QByteArray(utf8, size < 0 ? qsizetype(std::strlen(utf8)) : size));
    }
    bool bindBlob(int i, const void *data, int size, bool) override
    {
        if (!set(i, QByteArray(static_cast<const char *>(data), size)))
            return false;
        // set() has just marked it text, so the binary mark must come after.
        m_binary[size_t(i - 1)] = 1;
        return true;
    }
    // Only the flags are reset: old values stay in m_values but are sent as NULL.
    void clearBindings() override
    {
        std::fill(m_null.begin(), m_null.end(), true);
        std::fill(m_binary.begin(), m_binary.end(), 0);
    }

    Step step() override
    {
        if (!m_started) {
            m_started = true;
            if (!execute())
                return Failed;
            // Statements other than queries, and inserts returning ids, finish on their first step
            // without rows.
            if (m_t.returnsId || m_t.kind != PgSql::Statement::Query)
                return Done;
        } else {
            ++m_row;
        }
        if (m_failed)
            return Failed;
        if (m_result && m_row < PQntuples(m_result))
            return Row;
        // The held batch is used up while the cursor may have more: fetch the next one, e.g. after
        // the first 200 rows the 201st step fetches up to 2000.
        if (!m_cursor.isEmpty() && !m_lastBatch) {
            if (!fetch())
                return Failed;
            if (m_row < PQntuples(m_result))
                return Row;
        }
        closeCursor();
        return Done;
    }
    void reset() override
    {
        // The prepared name and the bindings survive, so the next step() executes again with the
        // same values.
        closeCursor();
        if (m_result)
            PQclear(std::exchange(m_result, nullptr));
        m_started = false;
        m_failed = false;
        m_row = 0;
    }
    void setReadInParts(bool inParts) override { m_inParts = inParts; }
    bool isReadOnly() const override { return m_t.kind == PgSql::Statement::Query; }
    QString errorMessage() const override { return m_error; }
    QByteArray errorState() const override { return m_state; }

    int columnCount() const override { return int(m_fields.size()); }
    QString columnName(int col) const override { return m_fields[size_t(col)].name; }
    Origin columnOrigin(int col) const override
    {
        const ResultField &f = m_fields[size_t(col)];
        if (f.table == InvalidOid)
            return {};
        const QString table = m_s->tableName(f.table);
        // The column name is looked up by number in the session's table, giving an empty name when
        // unknown.
        return {table, m_s->columns.value(f.table).value(f.column), declaredType(f.type)};
    }
    EngineValue::Type columnType(int col) const override
    {
        const int at = m_fields[size_t(col)].at;
        // The type is read per row, so a NULL value reports Null whatever the column's type.
        if (!m_result || PQgetisnull(m_result, m_row, at))
            return EngineValue::Null;
        return typeOf(PQftype(m_result, at));
    }
    qint64 columnInteger(int col) const override
    {
        const EngineValue v = value(col);
        // A real is truncated toward zero (2.9 gives 2); text, blob and NULL give 0.
        return v.type == EngineValue::Integer ? v.integer : v.type == EngineValue::Real ? qint64(v.real) : 0;
    }
    EngineValue value(int col) const override
    {
        EngineValue v;
        read(col, v);
        return v;
    }

private:
    bool range(int i)
    {
        if (i >= 1 && i <= m_t.parameters)
            return true;
        m_error = u"参数 %1 超出范围"_s.arg(i);
        return false;
    }
    bool set(int i, QByteArray v)
    {
        if (!range(i))
            return false;
        m_values[i - 1] = std::move(v);
        m_null[size_t(i - 1)] = false;
        m_binary[size_t(i - 1)] = 0;
        return true;
    }

    void read(int col, EngineValue &v) const
    {
        v = EngineValue();
        const int at = m_fields[size_t(col)].at;
        if (!m_result || PQgetisnull(m_result, m_row, at))
            return;
        const Oid t = PQftype(m_result, at);
        const char *text = PQgetvalue(m_result, m_row, at);
        switch (typeOf(t)) {
        case EngineValue::Integer:
            v.type = EngineValue::Integer;
            // Results come as text: a boolean is "t" or "f", integers are parsed in base 10.
            v.integer = t == BoolOid ? (text[0] == 't' ? 1 : 0) : std::strtoll(text, nullptr, 10);
            break;
        case EngineValue::Real:
            v.type = EngineValue::Real;
            // Numeric columns, such as the numeric(19,4) ones, become doubles here.
            v.real = std::strtod(text, nullptr);
            break;
        case EngineValue::Blob: {
            size_t n = 0;
            // In text format a bytea arrives escaped; the bytes are copied into m_blobs per column
            // so the pointer stays valid until the same column is read again.
            unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &n);
            auto &keep = m_blobs[col];
            keep = QByteArray(reinterpret_cast<const char *>(b), qsizetype(n));
            PQfreemem(b);
            v.type = EngineValue::Blob;
            v.bytes = keep.constData();
            v.size = int(keep.size());
            break;
        }
        default:
            v.type = EngineValue::Text;
            // Points into the result, valid until it is cleared by the next batch or a reset.
            v.bytes = text;
            v.size = PQgetlength(m_result, m_row, at);
        }
    }

    bool failed(PGresult *r)
    {
        // ok() has already noted a failed result; a missing one is noted here with no result.
        if (r && !m_s->ok(r)) {
        } else if (!r) {
            m_s->setFailure(nullptr);
        }
        m_error = m_s->error;
        m_state = m_s->state;
        if (r)
            PQclear(r);
        m_failed = true;
        // Always false, so callers can return its value as their own failure.
        return false;
    }

    bool execute()
    {
        m_s->interrupted = false;
        // freshen() may replace a connection the server closed; if none is usable still, one more
        // attempt is made before failing.
        m_s->freshen();
        if (!m_s->connected() && !m_s->reconnect()) {
            m_s->setFailure(nullptr);
            return failed(nullptr);
        }
        // Same connection but changed tables: the name is queued for closing and the epoch made
        // unlike the session's, so the check below prepares anew.
        if (m_epoch == m_s->epoch && m_shape != m_s->shape && !m_name.isEmpty()) {
            // The tables changed shape since it was prepared: what it gives may have too.
            m_s->closing << std::exchange(m_name, {});
            m_epoch = ~quint64(0);
        }
        if (m_epoch != m_s->epoch) {
            // The session was connected again: prepared anew.
            try {
                prepare();
            } catch (const DbError &) {
                // A refused prepare becomes a failed step carrying the session's error.
                return failed(nullptr);
            }
        }
        PGconn *c = m_s->conn;
        QVarLengthArray<const char *, 32> values(m_t.parameters);
        QVarLengthArray<int, 32> lengths(m_t.parameters);
        for (int i = 0; i < m_t.parameters; ++i) {
            // NULL parameters pass a null pointer; libpq reads the lengths only for binary
            // parameters.
            values[i] = m_null[size_t(i)] ? nullptr : m_values[i].constData();
            lengths[i] = int(m_values[i].size());
        }
        const bool inTransaction = PQtransactionStatus(c) != PQTRANS_IDLE;
        m_row = 0;
        // Only a query asked to be read in parts, inside a transaction, uses a cursor; any other
        // query takes its whole result at once.
        if (m_t.kind == PgSql::Statement::Query && inTransaction && m_inParts) {
            // A list in a transaction (a snapshot's, or the writing one's): read in batches
            // through a cursor of the transaction.
            const QByteArray cursor = "odvc" + QByteArray::number(++m_s->cursors);
            // Declared and its first batch fetched in one round trip.
            const QByteArray sql = "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + m_t.text;
            const QByteArray first = "FETCH " + QByteArray::number(FirstBatch) + " FROM " + cursor;
            std::vector<PGresult *> r = m_s->pipeline(2, [&] {
                return PQsendQueryParams(c, sql.constData(), m_t.parameters, nullptr, values.data(), lengths.data(),
                                         m_binary.data(), 0)
                       && PQsendQueryParams(c, first.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            });
            if (r.empty())
                return failed(nullptr);
            // When the declaration fails, its error is the one reported and the fetch's result is
            // dropped.
            if (!m_s->ok(r[0])) {
                PQclear(r[1]);
                return failed(r[0]);
            }
            PQclear(r[0]);
            // Set once the cursor exists, so closeCursor() can close it even if the fetch fails.
            m_cursor = cursor;
            if (!m_s->ok(r[1]))
                return failed(r[1]);
            if (m_result)
                PQclear(m_result);
            m_result = r[1];
            m_row = 0;
            // A batch shorter than asked ends the rows: 150 rows against 200 means no further
            // fetch.
            m_lastBatch = PQntuples(m_result) < FirstBatch;
            m_batch = LaterBatch;
            return true;
        }
        if (m_name.isEmpty()) {
            static const QRegularExpression shape(u"^\\s*(CREATE|ALTER|DROP)\\b"_s, QRegularExpression::CaseInsensitiveOption);
            // A CREATE, ALTER or DROP sent this way changes the tables' shape: kept statements are
            // dropped and every statement prepared earlier prepares again on its next run.
            if (QString::fromUtf8(m_t.text.left(16)).contains(shape)) {
                m_s->forgetKept();
                ++m_s->shape;
            }
            if (!PQsendQuery(c, m_t.text.constData()))
                return failed(nullptr);
        } else if (!PQsendQueryPrepared(c, m_name.constData(), m_t.parameters, values.data(), lengths.data(),
                                        m_binary.data(), 0)) {
            return failed(nullptr);
        }
        PGresult *r = m_s->wait();
        if (!m_s->ok(r))
            return failed(r);
        const char *tuples = PQcmdTuples(r);
        // For a statement without a row count PQcmdTuples gives an empty string, which counts as
        // 0.
        m_s->changes = m_t.kind == PgSql::Statement::Query ? 0 : std::atoi(tuples);
        if (m_t.kind != PgSql::Statement::Query)
            m_s->totalChanges += m_s->changes;
        if (m_t.returnsId) {
            if (PQntuples(r) > 0)
                m_s->lastInsertId = std::strtoll(PQgetvalue(r, PQntuples(r) - 1, 0), nullptr, 10);
            PQclear(r);
            return true;
        }
        // Held for step() to read, starting from row 0.
        m_result = r;
        return true;
    }

    bool fetch()
    {
        const QByteArray sql = "FETCH " + QByteArray::number(m_batch) + " FROM " + m_cursor;
        if (!PQsendQuery(m_s->conn, sql.constData()))
            return failed(nullptr);
        PGresult *r = m_s->wait();
        if (!m_s->ok(r))
            return failed(r);
        if (m_result)
            PQclear(m_result);
        m_result = r;
        m_row = 0;
        // The next batch size is always the larger one, whatever this one was.
        m_lastBatch = PQntuples(r) < m_batch;
        m_batch = LaterBatch;
        return true;
    }

    void closeCursor()
    {
        if (m_cursor.isEmpty())
            return;
        const QByteArray cursor = std::exchange(m_cursor, {});
        // A cursor ends with its transaction; one read to its end is left to it, one still
        // open is closed now.
        if (m_lastBatch)
            return;
        // CLOSE is sent only on the cursor's own connection while the transaction is open and not
        // failed; otherwise it is gone or cannot take commands.
        if (m_epoch != m_s->epoch || !m_s->connected() || PQtransactionStatus(m_s->conn) != PQTRANS_INTRANS)
            return;
        const QByteArray sql = "CLOSE " + cursor;
        if (PQsendQuery(m_s->conn, sql.constData()))
            PQclear(m_s->wait());
    }

    std::shared_ptr<PgEngine::Session> m_s;
    PgSql::Statement m_t;
    QByteArray m_name;
    quint64 m_epoch = 0;
    quint64 m_shape = 0;
    std::vector<ResultField> m_fields;
    QList<QByteArray> m_values;
    std::vector<bool> m_null;
    std::vector<int> m_binary;
    PGresult *m_result = nullptr;
    int m_row = 0;
    bool m_started = false;
    bool m_failed = false;
    QByteArray m_cursor;
    bool m_inParts = false;
    int m_batch = FirstBatch;
    bool m_lastBatch = false;
    QString m_error;
    QByteArray m_state;
    // Mutable so the const reads can keep the bytes they decoded.
    mutable QHash<int, QByteArray> m_blobs;
};
} // namespace

std::unique_ptr<EngineStatement> prepareStatement(const std::shared_ptr<PgEngine::Session> &s, PgSql::Statement t)
{
    auto st = std::make_unique<PgStatement>(s, std::move(t));
    // Preparing at once means a statement the server refuses throws DbError here, not at its first
    // step.
    st->prepare();
    return st;
}
