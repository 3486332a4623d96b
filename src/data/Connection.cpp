#include "Connection.h"
#include "Dataset.h"
#include "Sql.h"
#include "util/Decimal.h"
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
struct StmtGuard {
    sqlite3_stmt *st;
    ~StmtGuard() { sqlite3_finalize(st); }
};
} // namespace

Connection::Connection() = default;
Connection::~Connection() { close(); }

struct Connection::Snapshot {
    sqlite3 *db = nullptr;
    int users = 0;      // results still reading from it
    qint64 state = -1;  // the writing connection's state when its read transaction began
    quint64 used = 0;   // when it was last handed out: the latest still holds its pages
    ~Snapshot() { sqlite3_close_v2(db); }
};

namespace {
// How many snapshots may be open at once; past that, results read through the writing
// connection itself.
constexpr size_t MaxSnapshots = 4;
constexpr const char *SnapshotCache = "PRAGMA cache_size=-6144";

// The key the engine derives from a password and the file's salt (its first 16 bytes),
// as a raw key: a connection keyed with it skips the costly derivation. Empty when the
// file has no salt yet.
QByteArray derivedKey(const QString &path, const QByteArray &password)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(16);
    if (salt.size() != 16)
        return {};
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char *>(salt.constData()), 16, 64000,
                               int(sizeof key), key) != 1)
        return {};
    return "x'" + QByteArray(reinterpret_cast<const char *>(key), sizeof key).toHex().toUpper() + "'";
}

// The size of the encrypted pages of files from before NewPageSize (the engine's default
// then). Each page is decrypted and checked on its own, so larger pages cost less to read.
constexpr int OldPageSize = 1024;

bool readsSchema(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return ok;
}

// The key and the page size, both before the first page is read.
bool setKey(sqlite3 *db, const QByteArray &key, int pageSize)
{
    const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
    return sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK
           && sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
} // namespace

sqlite3 *Connection::connect(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    // Every statement runs on the user-interface thread: no per-call locking.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"无法打开数据库"_s;
        sqlite3_close(db);
        throw DbError(msg);
    }
    // Before the first statement: a file another connection is busy with is waited for.
    sqlite3_busy_timeout(db, 3000);
    return db;
}

void Connection::open(const QString &path, const QByteArray &key, bool create)
{
    close();
    if (!create && !QFileInfo(path).isFile())
        throw DbError(u"数据库文件不存在：%1"_s.arg(path));
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    m_path = path;
    try {
        // The raw key spares the derivation; a file it does not open (a wrong password, a
        // file that is not ours, other key settings) is keyed with the password as given.
        // Each is tried with the page size of new files, then with that of older ones; only
        // reading is tried, so a file that does not open is left as it was.
        m_password = key;
        m_snapshotKey = derivedKey(path, key);
        QString refused;
        auto tryKey = [&](const QByteArray &k) {
            for (int size : {NewPageSize, OldPageSize}) {
                m_db = connect(path, flags);
                if (setKey(m_db, k, size) && readsSchema(m_db)) {
                    m_pageSize = size;
                    return true;
                }
                refused = QString::fromUtf8(sqlite3_errmsg(m_db));
                sqlite3_close(m_db);
                m_db = nullptr;
            }
            return false;
        };
        if (create) {
            // A new file has no salt yet: its snapshots derive the key once it has one.
            m_snapshotKey.clear();
            m_pageSize = NewPageSize;
            m_db = connect(path, flags);
            if (!setKey(m_db, key, NewPageSize))
                fail();
        } else if (m_snapshotKey.isEmpty() || !tryKey(m_snapshotKey)) {
            m_snapshotKey = key;
            if (!tryKey(key))
                throw DbError(refused);
        }
        // Reading the schema proves the key: a wrong key or a file that is not ours fails
        // here. The engine takes an empty file for an empty database; it is not ours either.
        // Nothing has been written up to this point, so a refused file stays as it was.
        if (scalar(u"SELECT count(*) FROM sqlite_master"_s).toLongLong() == 0 && !create)
            throw DbError(u"不是有效的数据库文件：%1"_s.arg(path));
        exec(u"PRAGMA journal_mode=WAL"_s);
        exec(u"PRAGMA synchronous=NORMAL"_s);
        exec(u"PRAGMA foreign_keys=OFF"_s);
        // Whole-table reads go through the snapshots; this one looks rows up and writes.
        exec(u"PRAGMA cache_size=-8192"_s);
        for (Extension *e : m_extensions)
            e->opened(m_db, true);
    } catch (...) {
        close();
        throw;
    }
}

Connection::Snapshot *Connection::openSnapshot()
{
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return nullptr;
    const qint64 state = sqlite3_total_changes(m_db) + m_execWrites;
    for (const auto &s : m_snapshots) {
        if (s->users > 0 && s->state == state) {
            ++s->users;
            return s.get();
        }
    }
    // An idle one starts its read transaction at the next statement it steps; the one
    // used last still has its pages.
    Snapshot *idle = nullptr;
    for (const auto &s : m_snapshots)
        if (s->users == 0 && (!idle || s->used > idle->used))
            idle = s.get();
    if (!idle && m_snapshots.size() < MaxSnapshots) {
        sqlite3 *db = openReader();
        if (!db)
            return nullptr;
        auto s = std::make_unique<Snapshot>();
        s->db = db;
        // The one in use holds what a search as you type reads again (a member list, the
        // index a list is counted through), so each page is decrypted once; the others give
        // their pages back (below). The goods' names are searched in memory.
        sqlite3_exec(s->db, SnapshotCache, nullptr, nullptr, nullptr);
        for (Extension *e : m_extensions)
            e->opened(s->db, false);
        idle = s.get();
        m_snapshots.push_back(std::move(s));
    }
    if (!idle)
        return nullptr;
    idle->state = state;
    idle->users = 1;
    static quint64 handedOut = 0;
    idle->used = ++handedOut;
    // Only the snapshot read last keeps its pages: the others give theirs back.
    for (const auto &o : m_snapshots)
        if (o.get() != idle)
            sqlite3_db_release_memory(o->db);
    return idle;
}

sqlite3 *Connection::openReader()
{
    if (!m_db)
        return nullptr;
    if (m_snapshotKey.isEmpty())
        m_snapshotKey = derivedKey(m_path, m_password);   // a file this connection created
    auto keyed = [this](const QByteArray &key) -> sqlite3 * {
        sqlite3 *db = nullptr;
        try {
            db = connect(m_path, SQLITE_OPEN_READONLY);
        } catch (const DbError &) {
            return nullptr;
        }
        if (setKey(db, key, m_pageSize) && readsSchema(db))
            return db;
        sqlite3_close(db);
        return nullptr;
    };
    sqlite3 *db = m_snapshotKey.isEmpty() ? nullptr : keyed(m_snapshotKey);
    if (!db && m_snapshotKey != m_password) {
        db = keyed(m_password);
        if (db)
            m_snapshotKey = m_password;
    }
    return db;
}

void Connection::addExtension(Extension *e)
{
    m_extensions.push_back(e);
    if (!m_db)
        return;
    e->opened(m_db, true);
    for (const auto &s : m_snapshots)
        e->opened(s->db, false);
}

void Connection::removeExtension(Extension *e)
{
    std::erase(m_extensions, e);
}

void Connection::releaseSnapshot(Snapshot *s)
{
    if (!s || s->users <= 0)
        return;
    --s->users;   // at none, its read transaction has ended
}

void Connection::readOnce(Snapshot *s, bool once)
{
    if (!s)
        return;
    sqlite3_exec(s->db, once ? "PRAGMA cache_size=-1024" : SnapshotCache, nullptr, nullptr, nullptr);
    if (!once)
        sqlite3_db_release_memory(s->db);
}

sqlite3_stmt *Connection::prepareOn(Snapshot *s, const QString &sql)
{
    if (!s)
        return prepare(sql);
    QByteArray utf8 = Sql::translate(sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(s->db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(s->db)), sql);
    return st;
}

void Connection::close()
{
    if (m_db)
        for (Extension *e : m_extensions)
            e->closing();
    for (Dataset *ds : std::exchange(m_pending, {}))
        ds->dropPending();
    m_snapshots.clear();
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
    m_password.clear();
    m_snapshotKey.clear();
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
        if (!sqlite3_stmt_readonly(st))
            ++m_execWrites;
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
    for (;;) {
        Dataset *next = nullptr;
        for (Dataset *ds : std::as_const(m_pending))
            if (!ds->m_snapshot) {
                next = ds;
                break;
            }
        if (!next)
            return;
        next->fetchAll();
    }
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
