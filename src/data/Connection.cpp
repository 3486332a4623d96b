#include "Connection.h"
#include "Dataset.h"
#include "Sql.h"
#include "util/Decimal.h"
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
struct StmtGuard {
    sqlite3_stmt *st;
    ~StmtGuard() { sqlite3_finalize(st); }
};
} // namespace

Connection::~Connection() { close(); }

void Connection::open(const QString &path, const QByteArray &key, bool create)
{
    close();
    if (!create && !QFileInfo(path).isFile())
        throw DbError(u"数据库文件不存在：%1"_s.arg(path));
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"无法打开数据库"_s;
        sqlite3_close(db);
        throw DbError(msg);
    }
    m_db = db;
    m_path = path;
    try {
        if (sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
            fail();
        // Reading the schema proves the key: a wrong key or a file that is not ours fails here.
        scalar(u"SELECT count(*) FROM sqlite_master"_s);
        exec(u"PRAGMA journal_mode=WAL"_s);
        exec(u"PRAGMA synchronous=NORMAL"_s);
        exec(u"PRAGMA foreign_keys=OFF"_s);
        // Searches scan whole tables (like '%…%'); a cache that holds them spares
        // decrypting every page again on each keystroke.
        exec(u"PRAGMA cache_size=-65536"_s);
        sqlite3_busy_timeout(m_db, 3000);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    for (Dataset *ds : std::exchange(m_pending, {}))
        ds->dropPending();
    for (sqlite3_stmt *st : std::as_const(m_cache))
        sqlite3_finalize(st);
    m_cache.clear();
    m_busy.clear();
    ++m_generation;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
    m_touched.clear();
}

void Connection::fail(const QString &sql) const
{
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"数据库连接未打开"_s;
    throw DbError(msg, sql);
}

sqlite3_stmt *Connection::prepare(const QString &sql, QString *tail)
{
    if (!m_db)
        throw DbError(u"数据库连接未打开"_s, sql);
    QByteArray utf8 = Sql::translate(sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *rest = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, &rest) != SQLITE_OK)
        fail(sql);
    if (tail)
        *tail = rest ? QString::fromUtf8(rest).trimmed() : QString();
    return st;
}

sqlite3_stmt *Connection::cached(const QString &sql)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.cend()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt *st = prepare(sql);
    m_cache.insert(sql, st);
    return st;
}

sqlite3_stmt *Connection::acquire(const QString &sql, bool &owned)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.cend() && !m_busy.contains(*it)) {
        owned = false;
        m_busy.insert(*it);
        return *it;
    }
    QString tail;
    sqlite3_stmt *st = prepare(sql, &tail);
    if (!st)   // only blanks or a comment
        throw DbError(u"空语句"_s, sql);
    if (!tail.isEmpty()) {
        sqlite3_finalize(st);
        throw DbError(u"只能是一条语句"_s, sql);
    }
    if (it == m_cache.cend()) {
        m_cache.insert(sql, st);
        m_busy.insert(st);
        owned = false;
    } else {
        owned = true;
    }
    return st;
}

void Connection::release(sqlite3_stmt *st, bool owned)
{
    if (owned) {
        sqlite3_finalize(st);
        return;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    m_busy.remove(st);
}

int Connection::exec(const QString &sql)
{
    flushPending();
    QString rest = sql;
    int changed = 0;
    while (!rest.trimmed().isEmpty()) {
        QString tail;
        sqlite3_stmt *st = prepare(rest, &tail);
        if (!st)   // only blanks or a comment left
            break;
        StmtGuard g{st};
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE)
            fail(rest);
        changed = sqlite3_changes(m_db);
        rest = tail;
    }
    return changed;
}

QVariant Connection::scalar(const QString &sql)
{
    StmtGuard g{prepare(sql)};
    int rc = sqlite3_step(g.st);
    if (rc == SQLITE_ROW)
        return columnValue(g.st, 0);
    if (rc != SQLITE_DONE)
        fail(sql);
    return {};
}

bool Connection::exists(const QString &sql)
{
    StmtGuard g{prepare(sql)};
    int rc = sqlite3_step(g.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(sql);
    return rc == SQLITE_ROW;
}

QList<QVariantList> Connection::rows(const QString &sql)
{
    StmtGuard g{prepare(sql)};
    QList<QVariantList> out;
    int n = sqlite3_column_count(g.st);
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << columnValue(g.st, c);
        out << row;
    }
    if (rc != SQLITE_DONE)
        fail(sql);
    return out;
}

qint64 Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(m_db); }
int Connection::changes() const { return sqlite3_changes(m_db); }

QVariant Connection::columnValue(sqlite3_stmt *st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        return QVariant::fromValue(Decimal::fromDouble(sqlite3_column_double(st, col)));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, col)),
                          sqlite3_column_bytes(st, col));
    default:
        return {};
    }
}

void Connection::bindValue(sqlite3_stmt *st, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Decimal>()) {
        sqlite3_bind_double(st, index, v.value<Decimal>().toDouble());
        return;
    }
    QByteArray u = v.toString().toUtf8();
    sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void Connection::begin()
{
    exec(m_depth == 0 ? u"BEGIN IMMEDIATE"_s : u"SAVEPOINT sp%1"_s.arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    exec(m_depth == 0 ? u"COMMIT"_s : u"RELEASE sp%1"_s.arg(m_depth));
    if (m_depth == 0)
        m_touched.clear();
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        if (!sqlite3_get_autocommit(m_db))
            exec(u"ROLLBACK"_s);
        // Windows must show what is really stored, not what the undone work left in memory.
        const QSet<Dataset *> touched = std::exchange(m_touched, {});
        for (Dataset *ds : touched)
            if (ds->isOpen())
                ds->refresh();
    } else {
        exec(u"ROLLBACK TO sp%1; RELEASE sp%1"_s.arg(m_depth));
    }
}

void Connection::noteWrite(Dataset *ds)
{
    if (m_depth > 0)
        m_touched.insert(ds);
}

void Connection::forget(Dataset *ds)
{
    m_touched.remove(ds);
    m_pending.remove(ds);
}

void Connection::notePending(Dataset *ds, bool pending)
{
    if (pending)
        m_pending.insert(ds);
    else
        m_pending.remove(ds);
}

void Connection::flushPending()
{
    while (!m_pending.isEmpty())
        (*m_pending.begin())->fetchAll();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_c.rollback();
        } catch (...) {
            // The connection reports its own state; a failed rollback must not mask the
            // error that brought us here.
        }
    }
}

void Transaction::commit()
{
    m_c.commit();
    m_done = true;
}
