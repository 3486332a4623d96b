/*
 * Runs the program's database on an encrypted SQLite file through SQLCipher, behind the Engine
 * interface; Engine::open picks it unless the location names a server. openFile() opens and keys
 * the main connection, trying a raw key derived from the file's salt before the password and each
 * at two page sizes. openReader() opens further read-only connections with the key and page size
 * that worked. Statements, nested transactions through savepoints, change watching through
 * temporary triggers and search functions served as table-valued virtual tables all run on one
 * handle. The audit functions read one process-wide actor that setActor() fills, so every
 * connection reports the same operator and counter.
 */
#include "SqlCipherEngine.h"
#include "data/DbError.h"
#include "FileKeeping.h"
#include "data/PgEngine.h"
#include "data/Sql.h"
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

// A location such as "server:host=db" goes to PgEngine with its seven-character prefix dropped
// ("host=db"); the key and the create flag only matter for files.
std::unique_ptr<Engine> Engine::open(const QString &location, const QByteArray &key, bool create)
{
    if (location.startsWith(u"server:"_s))
        return PgEngine::connect(location.mid(7));
    return SqlCipherEngine::openFile(location, key, create);
}

namespace {
// Finalizes a prepared statement at scope exit, so the throwing paths through fail() do not leak
// it; finalizing a null statement does nothing.
struct StmtGuard {
    sqlite3_stmt *st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

// The key the engine derives from a password and the file's salt (its first 16 bytes),
// as a raw key: a connection keyed with it skips the costly derivation. Empty when the
// file has no salt yet.
QByteArray derivedKey(const QString &path, const QByteArray &password)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(16);
    // A file shorter than 16 bytes, such as one just created and not yet written, has no salt and
    // so gives no raw key.
    if (salt.size() != 16)
        return {};
    unsigned char key[32];
    // PBKDF2-HMAC-SHA1 with 64000 iterations into 32 bytes; any failure falls back to the empty
    // result.
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char *>(salt.constData()), 16, 64000,
                               int(sizeof key), key) != 1)
        return {};
    // SQLCipher's raw-key form: x' then 64 uppercase hex digits (two per byte) then ', so
    // sqlite3_key takes the bytes as the key itself.
    return "x'" + QByteArray(reinterpret_cast<const char *>(key), sizeof key).toHex().toUpper() + "'";
}

// Pages are decrypted only when first read, so this query is what shows whether the key and page
// size fit; a failure in prepare or step counts as no.
bool readsSchema(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return ok;
}

// The size of the encrypted pages of every file made now, and of files from before (the
// engine's default then). Each page is decrypted and checked on its own, so larger pages
// cost less to read.
constexpr int NewPageSize = 4096;
constexpr int OldPageSize = 1024;

// The key and the page size, both before the first page is read.
bool setKey(sqlite3 *db, const QByteArray &key, int pageSize)
{
    const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
    return sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK
           && sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Stored as UTF-8 so actorFunction hands out bytes without converting them on each trigger call.
struct Actor {
    QByteArray name, counter;
};
// One instance for the whole process, shared by every connection: setActor() writes it and the
// audit functions read it.
Actor &actor()
{
    static Actor a;
    return a;
}

void actorFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The user data tells the two functions apart: null for odv_operator, which returns the name,
    // and 1 for odv_counter, which returns the counter.
    const QByteArray &v = sqlite3_user_data(ctx) ? actor().counter : actor().name;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a later setActor() cannot alter a result
    // already returned.
    sqlite3_result_text(ctx, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

sqlite3 *connect(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    // Every statement of a session runs on one thread at a time: no per-call locking.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // When SQLite could not even allocate the handle it is null and has no message of its own;
        // sqlite3_close on null does nothing.
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"无法打开数据库"_s;
        sqlite3_close(db);
        throw DbError(msg);
    }
    // Before the first statement: a file another connection is busy with is waited for.
    sqlite3_busy_timeout(db, 3000);
    // The audit triggers' "who" and "where" (not deterministic: they change with the login).
    sqlite3_create_function_v2(db, "odv_operator", 0, SQLITE_UTF8, nullptr, actorFunction, nullptr, nullptr, nullptr);
    // Both functions take no arguments and are registered on every connection this file opens,
    // readers included.
    sqlite3_create_function_v2(db, "odv_counter", 0, SQLITE_UTF8, reinterpret_cast<void *>(1), actorFunction, nullptr,
                               nullptr, nullptr);
    return db;
}

// Reads the handle's current message, so it has to run right after the failing call, before
// anything else uses the handle.
[[noreturn]] void fail(sqlite3 *db, const QString &sql = {})
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
}

// Null names, such as the table or origin of an expression column, become an empty QString.
QString text(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

// ---- statements ----

class SqlCipherStatement final : public EngineStatement {
public:
    // Takes ownership of the prepared handle; only the destructor finalizes it.
    explicit SqlCipherStatement(sqlite3_stmt *st) : m_st(st) {}
    // A statement outlives the closing of its session: the engine closes the handle once
    // the last statement on it is finalized.
    ~SqlCipherStatement() override { sqlite3_finalize(m_st); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_st); }
    // The name carries its prefix, as in ":id"; 0 means the statement has no such parameter.
    int parameterIndex(const QByteArray &name) const override
    {
        return sqlite3_bind_parameter_index(m_st, name.constData());
    }
    // Each bind records a failing code in m_rc through ok(), for errorMessage().
    bool bindNull(int i) override { return ok(sqlite3_bind_null(m_st, i)); }
    bool bindInteger(int i, qint64 v) override { return ok(sqlite3_bind_int64(m_st, i, v)); }
    bool bindReal(int i, double v) override { return ok(sqlite3_bind_double(m_st, i, v)); }
    // With copy false the caller's buffer has to stay unchanged until the parameter is rebound,
    // cleared or the statement finalized; with copy true SQLite keeps its own copy.
    bool bindText(int i, const char *utf8, int size, bool copy) override
    {
        return ok(sqlite3_bind_text(m_st, i, utf8, size, copy ? SQLITE_TRANSIENT : SQLITE_STATIC));
    }
    bool bindBlob(int i, const void *data, int size, bool copy) override
    {
        return ok(sqlite3_bind_blob(m_st, i, data, size, copy ? SQLITE_TRANSIENT : SQLITE_STATIC));
    }
    // Sets every parameter back to NULL; reset() alone keeps the bound values.
    void clearBindings() override { sqlite3_clear_bindings(m_st); }

    Step step() override
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return Row;
        if (rc == SQLITE_DONE)
            return Done;
        // Any other code, such as SQLITE_BUSY or SQLITE_CONSTRAINT, is kept for errorMessage().
        m_rc = rc;
        return Failed;
    }
    // Lets the statement run again from the start with its bindings kept.
    void reset() override { sqlite3_reset(m_st); }
    // True when SQLite judges that the statement does not write the database file.
    bool isReadOnly() const override { return sqlite3_stmt_readonly(m_st); }
    QString errorMessage() const override
    {
        QString msg = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_st)));
        // A parameter out of range leaves the handle's message as it was.
        if (msg.isEmpty() || m_rc == SQLITE_RANGE)
            msg = QString::fromUtf8(sqlite3_errstr(m_rc));
        return msg;
    }

    int columnCount() const override { return sqlite3_column_count(m_st); }
    QString columnName(int col) const override { return text(sqlite3_column_name(m_st, col)); }
    // The table, column and declared type behind a result column; all empty for an expression.
    Origin columnOrigin(int col) const override
    {
        return {text(sqlite3_column_table_name(m_st, col)), text(sqlite3_column_origin_name(m_st, col)),
                QByteArray(sqlite3_column_decltype(m_st, col))};
    }
    // The type of the current row's value, which SQLite may change from row to row in the same
    // column.
    EngineValue::Type columnType(int col) const override { return typeOf(sqlite3_column_type(m_st, col)); }
    qint64 columnInteger(int col) const override { return sqlite3_column_int64(m_st, col); }
    // Text and blob values point into SQLite's own buffers and stay valid only until the next
    // step, reset or finalize.
    EngineValue value(int col) const override
    {
        EngineValue v;
        read(col, v);
        return v;
    }
    // The rows' hot path: read in place, without a call per column through value().
    void values(int from, int count, EngineValue *out) const override
    {
        // out must hold count entries; from 2 and count 3 read columns 2, 3 and 4.
        for (int c = 0; c < count; ++c)
            read(from + c, out[c]);
    }

private:
    // SQLITE_NULL and any other code map to Null.
    static EngineValue::Type typeOf(int t)
    {
        switch (t) {
        case SQLITE_INTEGER: return EngineValue::Integer;
        case SQLITE_FLOAT: return EngineValue::Real;
        case SQLITE_TEXT: return EngineValue::Text;
        case SQLITE_BLOB: return EngineValue::Blob;
        default: return EngineValue::Null;
        }
    }
    Q_ALWAYS_INLINE void read(int col, EngineValue &v) const
    {
        switch (sqlite3_column_type(m_st, col)) {
        case SQLITE_INTEGER:
            v.type = EngineValue::Integer;
            v.integer = sqlite3_column_int64(m_st, col);
            break;
        case SQLITE_FLOAT:
            v.type = EngineValue::Real;
            v.real = sqlite3_column_double(m_st, col);
            break;
        case SQLITE_TEXT:
            v.type = EngineValue::Text;
            // sqlite3_column_text is called before sqlite3_column_bytes so the size counts the
            // text form after any conversion from a number.
            v.bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_st, col));
            v.size = sqlite3_column_bytes(m_st, col);
            break;
        case SQLITE_BLOB:
            v.type = EngineValue::Blob;
            v.bytes = static_cast<const char *>(sqlite3_column_blob(m_st, col));
            v.size = sqlite3_column_bytes(m_st, col);
            break;
        default:
            // Only the type is set for NULL; integer, real and bytes keep whatever the reused slot
            // held.
            v.type = EngineValue::Null;
        }
    }
    bool ok(int rc)
    {
        if (rc == SQLITE_OK)
            return true;
        m_rc = rc;
        return false;
    }

    sqlite3_stmt *m_st;
    // SQLITE_OK until a bind or a step fails.
    int m_rc = SQLITE_OK;
};

// ---- search functions: a table-valued function is a virtual table of hidden arguments ----

struct FoundTable {
    // base has to come first: SQLite hands back the sqlite3_vtab pointer and the callbacks cast it
    // to FoundTable.
    sqlite3_vtab base{};
    // Owned by the module's client data from addSearchFunction, not by the table.
    const SearchFunction *function = nullptr;
    // The connection the table lives on, on which the fallback query runs.
    sqlite3 *db = nullptr;
};

// Holds every matching id up front; at walks through them and the scan ends when it reaches
// ids.size().
struct FoundCursor {
    sqlite3_vtab_cursor base{};
    std::vector<qint64> ids;
    size_t at = 0;
};

int foundConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **)
{
    const auto *f = static_cast<const SearchFunction *>(aux);
    // With two arguments the declaration is "CREATE TABLE x(id INTEGER, arg1 HIDDEN, arg2
    // HIDDEN)": id is column 0 and argument i is column i, which foundBestIndex relies on.
    QByteArray decl = "CREATE TABLE x(id INTEGER";
    for (int i = 1; i <= f->arguments; ++i)
        decl += ", arg" + QByteArray::number(i) + " HIDDEN";
    decl += ")";
    const int rc = sqlite3_declare_vtab(db, decl.constData());
    if (rc != SQLITE_OK)
        return rc;
    auto *t = new FoundTable;
    t->function = f;
    t->db = db;
    *out = &t->base;
    return SQLITE_OK;
}

int foundDisconnect(sqlite3_vtab *v)
{
    // The cast holds because base is FoundTable's first member.
    delete reinterpret_cast<FoundTable *>(v);
    return SQLITE_OK;
}

int foundBestIndex(sqlite3_vtab *v, sqlite3_index_info *info)
{
    const int arguments = reinterpret_cast<FoundTable *>(v)->function->arguments;
    // given[a] is the index of the constraint that supplies argument a+1, or -1 while none does.
    std::vector<int> given(size_t(arguments), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &k = info->aConstraint[i];
        // Only usable equality constraints on an argument column count; when one column appears
        // twice, the last one wins.
        if (k.usable && k.op == SQLITE_INDEX_CONSTRAINT_EQ && k.iColumn >= 1 && k.iColumn <= arguments)
            given[size_t(k.iColumn - 1)] = i;
    }
    for (int g : given) {
        if (g < 0) {
            // Every argument is needed; a plan without them is never the one taken.
            info->estimatedCost = 1e18;
            info->idxNum = 0;
            return SQLITE_OK;
        }
    }
    for (int a = 0; a < arguments; ++a) {
        // argvIndex a+1 hands the arguments to foundFilter in the function's own order, whatever
        // order the constraints came in; omit stops SQLite from checking them again against hidden
        // columns that read as NULL.
        info->aConstraintUsage[given[size_t(a)]].argvIndex = a + 1;
        info->aConstraintUsage[given[size_t(a)]].omit = 1;
    }
    // idxNum 1 tells foundFilter that every argument arrived.
    info->idxNum = 1;
    // Fixed guesses: this plan only has to beat the 1e18 one.
    info->estimatedCost = 1000;
    info->estimatedRows = 1000;
    return SQLITE_OK;
}

int foundOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    *out = &(new FoundCursor)->base;
    return SQLITE_OK;
}

int foundClose(sqlite3_vtab_cursor *c)
{
    delete reinterpret_cast<FoundCursor *>(c);
    return SQLITE_OK;
}

int foundFilter(sqlite3_vtab_cursor *cur, int idxNum, const char *, int argc, sqlite3_value **argv)
{
    auto *c = reinterpret_cast<FoundCursor *>(cur);
    auto *t = reinterpret_cast<FoundTable *>(cur->pVtab);
    const SearchFunction &f = *t->function;
    // A cursor can be filtered again for a new scan, so the ids of the previous one are dropped
    // first.
    c->ids.clear();
    c->at = 0;
    // A plan without all arguments yields no rows rather than an error.
    if (idxNum != 1 || argc != f.arguments)
        return SQLITE_OK;
    std::vector<const char *> args(static_cast<size_t>(argc));
    bool null = false;
    for (int i = 0; i < argc; ++i) {
        // sqlite3_value_text turns numbers into text; an SQL NULL gives a null pointer.
        args[size_t(i)] = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        null = null || !args[size_t(i)];
    }
    // Any null argument skips answer and goes straight to the fallback query.
    if (!null && f.answer) {
        QStringList given;
        for (const char *a : args)
            given << QString::fromUtf8(a);
        // answer can decline, and only then does the fallback run; an answer holding no ids is
        // kept as an empty result.
        if (auto ids = f.answer(given)) {
            c->ids = std::move(*ids);
            return SQLITE_OK;
        }
    }
    // The engine itself, on this handle (so inside a transaction it sees the work not yet
    // committed).
    auto failed = [&](int rc) {
        // SQLite frees zErrMsg itself, so it has to come from sqlite3_mprintf; an older message is
        // freed before the new one replaces it.
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
        return rc;
    };
    // The fallback gets the arguments as ?1, ?2 and so on in order and must return ids in its
    // first column.
    const QByteArray sql = f.fallback.toUtf8();
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(t->db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    StmtGuard g{st};
    // A null argument binds as NULL, since sqlite3_bind_text with a null pointer binds NULL.
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_text(st, i + 1, args[size_t(i)], -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        c->ids.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE)
        return failed(rc);
    return SQLITE_OK;
}

int foundNext(sqlite3_vtab_cursor *cur)
{
    ++reinterpret_cast<FoundCursor *>(cur)->at;
    return SQLITE_OK;
}

int foundEof(sqlite3_vtab_cursor *cur)
{
    auto *c = reinterpret_cast<FoundCursor *>(cur);
    return c->at >= c->ids.size();
}

int foundColumn(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int col)
{
    auto *c = reinterpret_cast<FoundCursor *>(cur);
    // Only called while foundEof is false, so ids[at] is in range.
    if (col == 0)
        sqlite3_result_int64(ctx, c->ids[c->at]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int foundRowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *rowid)
{
    // The id doubles as the rowid.
    auto *c = reinterpret_cast<FoundCursor *>(cur);
    *rowid = c->ids[c->at];
    return SQLITE_OK;
}

sqlite3_module foundModule()
{
    sqlite3_module m{};
    // Version 0 needs only the callbacks set here; the others stay null from the
    // value-initialization.
    m.iVersion = 0;
    m.xCreate = nullptr;   // a table-valued function only: never made in the file
    m.xConnect = foundConnect;
    m.xBestIndex = foundBestIndex;
    m.xDisconnect = foundDisconnect;
    m.xDestroy = foundDisconnect;
    m.xOpen = foundOpen;
    m.xClose = foundClose;
    m.xFilter = foundFilter;
    m.xNext = foundNext;
    m.xEof = foundEof;
    m.xColumn = foundColumn;
    m.xRowid = foundRowid;
    return m;
}

// Static storage: SQLite keeps a pointer to the module for the life of every handle it is
// registered on.
const sqlite3_module FoundModule = foundModule();

// Same quoting as Sql::name: a"b becomes "a""b".
QString quotedName(const QString &name) { return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"'; }
} // namespace

// ---- opening ----

std::unique_ptr<SqlCipherEngine> SqlCipherEngine::openFile(const QString &path, const QByteArray &key, bool create)
{
    std::unique_ptr<SqlCipherEngine> e(new SqlCipherEngine);
    e->open(path, key, create);   // a failure closes the handle with the engine
    return e;
}

void SqlCipherEngine::open(const QString &path, const QByteArray &key, bool create)
{
    // Without create, a missing path is refused before SQLite could make an empty file there.
    if (!create && !QFileInfo(path).isFile())
        throw DbError(u"数据库文件不存在：%1"_s.arg(path));
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    m_path = path;
    // The raw key spares the derivation; a file it does not open (a wrong password, a
    // file that is not ours, other key settings) is keyed with the password as given.
    // Each is tried with the page size of new files, then with that of older ones; only
    // reading is tried, so a file that does not open is left as it was.
    m_password = key;
    // Empty when the file cannot be read or has fewer than 16 bytes; then only the password is
    // tried.
    m_snapshotKey = derivedKey(path, key);
    // The message of the last refused attempt, reported when every key fails.
    QString refused;
    auto tryKey = [&](const QByteArray &k) {
        for (int size : {NewPageSize, OldPageSize}) {
            // Each attempt gets a fresh handle and a refused one is closed, so m_db is null when
            // all of them fail.
            m_db = connect(path, flags);
            if (setKey(m_db, k, size) && readsSchema(m_db)) {
                m_pageSize = size;
                return true;
            }
            refused = QString::fromUtf8(sqlite3_errmsg(m_db));
            // std::exchange leaves m_db null so the destructor does not close the handle a second
            // time.
            sqlite3_close(std::exchange(m_db, nullptr));
        }
        return false;
    };
    // For an existing file with a salt the order is raw key at 4096, raw key at 1024, password at
    // 4096, password at 1024; the first that reads the schema wins.
    if (create) {
        // A new file has no salt yet: its snapshots derive the key once it has one.
        m_snapshotKey.clear();
        m_pageSize = NewPageSize;
        m_db = connect(path, flags);
        // Only the key is set; nothing reads the new file before the count query below.
        if (!setKey(m_db, key, NewPageSize))
            fail(m_db);
    } else if (m_snapshotKey.isEmpty() || !tryKey(m_snapshotKey)) {
        // From here readers are keyed with the password too, since the raw key was not found or
        // did not open this file.
        m_snapshotKey = key;
        if (!tryKey(key))
            throw DbError(refused);
    }
    // Reading the schema proves the key: a wrong key or a file that is not ours fails
    // here. The engine takes an empty file for an empty database; it is not ours either.
    // Nothing has been written up to this point, so a refused file stays as it was.
    if (integer("SELECT count(*) FROM sqlite_master") == 0 && !create)
        throw DbError(u"不是有效的数据库文件：%1"_s.arg(path));
    // WAL lets the read-only connections from openReader() read while this one writes; the mode is
    // stored in the file.
    run("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL syncs at checkpoints rather than at each commit; setDurability() can
    // change it.
    run("PRAGMA synchronous=NORMAL");
    run("PRAGMA foreign_keys=OFF");
    // Whole-table reads go through the snapshots; this one looks rows up and writes.
    run("PRAGMA cache_size=-8192");
}

SqlCipherEngine::~SqlCipherEngine()
{
    // m_db is null when open() failed with every key.
    if (m_db)
        sqlite3_close_v2(m_db);
}

// Null for a null session and for sessions of another engine, such as PgEngine.
sqlite3 *SqlCipherEngine::nativeHandle(Engine *session)
{
    auto *e = dynamic_cast<SqlCipherEngine *>(session);
    return e ? e->m_db : nullptr;
}

qint64 SqlCipherEngine::integer(const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(m_db, QString::fromUtf8(sql));
    StmtGuard g{st};
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(m_db, QString::fromUtf8(sql));
    // A statement that returns no row gives 0.
    return rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
}

void SqlCipherEngine::run(const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(m_db, QString::fromUtf8(sql));
    StmtGuard g{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE)
        fail(m_db, QString::fromUtf8(sql));
}

std::unique_ptr<Engine> SqlCipherEngine::openReader()
{
    if (m_snapshotKey.isEmpty())
        m_snapshotKey = derivedKey(m_path, m_password);   // a file this session created
    // Opens read-only; any failure, one in connect() included, yields null instead of throwing.
    auto keyed = [this](const QByteArray &key) -> sqlite3 * {
        sqlite3 *db = nullptr;
        try {
            db = connect(m_path, SQLITE_OPEN_READONLY);
        } catch (const DbError &) {
            return nullptr;
        }
        // Uses the page size open() found, so only the key differs between the two tries.
        if (setKey(db, key, m_pageSize) && readsSchema(db))
            return db;
        sqlite3_close(db);
        return nullptr;
    };
    sqlite3 *db = m_snapshotKey.isEmpty() ? nullptr : keyed(m_snapshotKey);
    // The password is tried only when it is not the key that just failed.
    if (!db && m_snapshotKey != m_password) {
        db = keyed(m_password);
        // Remembering the password spares later readers the raw key that did not work.
        if (db)
            m_snapshotKey = m_password;
    }
    // No key fits: the caller gets null rather than an exception.
    if (!db)
        return nullptr;
    std::unique_ptr<SqlCipherEngine> r(new SqlCipherEngine);
    r->m_db = db;
    r->m_path = m_path;
    r->m_password = m_password;
    r->m_snapshotKey = m_snapshotKey;
    r->m_pageSize = m_pageSize;
    return r;
}

// ---- statements ----

std::unique_ptr<EngineStatement> SqlCipherEngine::prepare(const QByteArray &utf8, qsizetype *used)
{
    sqlite3_stmt *st = nullptr;
    const char *rest = nullptr;
    // Only the first statement of utf8 is compiled.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, &rest) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (used)
        *used = rest ? qsizetype(rest - utf8.constData()) : utf8.size();
    // Text holding only whitespace or comments compiles to no statement, and null is returned.
    if (!st)
        return nullptr;
    return std::make_unique<SqlCipherStatement>(st);
}

qint64 SqlCipherEngine::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
// changes() counts the rows of the last INSERT, UPDATE or DELETE on this handle; totalChanges()
// counts them since it was opened.
int SqlCipherEngine::changes() const { return sqlite3_changes(m_db); }
qint64 SqlCipherEngine::totalChanges() const { return sqlite3_total_changes(m_db); }
QString SqlCipherEngine::errorMessage() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

// ---- transactions ----

void SqlCipherEngine::begin(int depth)
{
    // The write lock at once: a second program on the file waits here, not halfway.
    const QByteArray sql = depth == 0 ? QByteArray("BEGIN IMMEDIATE") : "SAVEPOINT sp" + QByteArray::number(depth);
    // Depth 0 opens the transaction; depth 2, for example, runs "SAVEPOINT sp2" inside it.
    run(sql.constData());
}

void SqlCipherEngine::commit(int depth)
{
    // Depth 0 commits everything; RELEASE spN keeps the savepoint's work within the outer
    // transaction.
    const QByteArray sql = depth == 0 ? QByteArray("COMMIT") : "RELEASE sp" + QByteArray::number(depth);
    run(sql.constData());
}

void SqlCipherEngine::rollback(int depth)
{
    if (depth == 0) {
        run("ROLLBACK");
        return;
    }
    const QByteArray n = QByteArray::number(depth);
    // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE follows to take it off
    // the stack.
    run("ROLLBACK TO sp" + n);
    run("RELEASE sp" + n);
}

// SQLite leaves autocommit mode while a BEGIN or a savepoint is open.
bool SqlCipherEngine::inTransaction() const { return !sqlite3_get_autocommit(m_db); }

// ---- reading sessions ----

void SqlCipherEngine::setCacheSize(int kib)
{
    const QByteArray sql = "PRAGMA cache_size=-" + QByteArray::number(kib);
    sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
}

void SqlCipherEngine::setDurability(Engine *session, Durability d)
{
    auto *e = dynamic_cast<SqlCipherEngine *>(session);
    // Sessions of other engines are ignored.
    if (!e)
        return;
    // Full syncs at every commit, None never, and any other value falls to NORMAL.
    const char *sql = d == Durability::Full ? "PRAGMA synchronous=FULL"
                      : d == Durability::None ? "PRAGMA synchronous=OFF"
                                              : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(e->m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(e->m_db)), QString::fromLatin1(sql));
}

// Gives back what this handle's page cache can spare, without closing it.
void SqlCipherEngine::releaseMemory() { sqlite3_db_release_memory(m_db); }

// ---- capabilities ----

QString SqlCipherEngine::rowIdColumn() const { return u"rowid"_s; }

bool SqlCipherEngine::sortsWholeResult(const QString &sql)
{
    // Translated first so older forms the engine would refuse still get a plan.
    const QByteArray plan = "EXPLAIN QUERY PLAN " + Sql::translate(sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, plan.constData(), int(plan.size()), &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
    StmtGuard g{st};
    // The detail text is the last column of each plan row.
    const int detail = sqlite3_column_count(st) - 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, detail));
        // A temporary b-tree in any step, for ORDER BY, GROUP BY or DISTINCT, counts as gathering
        // the whole result before the first row comes back.
        if (text && std::strstr(text, "TEMP B-TREE"))
            return true;
    }
    return false;
}

// Queries then use the function as a table, as in SELECT id FROM name(?, ?) with f.name as the
// name and one ? per argument.
void SqlCipherEngine::addSearchFunction(const SearchFunction &f)
{
    // The module keeps its own copy of the function for as long as the handle lives.
    sqlite3_create_module_v2(m_db, f.name.toUtf8().constData(), &FoundModule, new SearchFunction(f),
                             [](void *p) { delete static_cast<SearchFunction *>(p); });
}

bool SqlCipherEngine::watchChanges(const QString &table, const QStringList &columns, ChangeWatch *watch)
{
    // A watch is listed once; its place in m_watches names its function and triggers.
    auto at = std::find(m_watches.begin(), m_watches.end(), watch);
    if (at == m_watches.end()) {
        m_watches.push_back(watch);
        at = m_watches.end() - 1;
    }
    // The hooks are set when the first watch arrives and read m_watches on every call, so later
    // watches are told without setting them again.
    if (m_watches.size() == 1) {
        // A commit tells every watch; a rollback too (it changed nothing that stays).
        sqlite3_commit_hook(
            m_db,
            [](void *p) {
                for (ChangeWatch *w : static_cast<SqlCipherEngine *>(p)->m_watches)
                    w->committed();
                // Returning 0 lets the commit go ahead; a non-zero value would turn it into a
                // rollback.
                return 0;
            },
            this);
        sqlite3_rollback_hook(
            m_db,
            [](void *p) {
                for (ChangeWatch *w : static_cast<SqlCipherEngine *>(p)->m_watches)
                    w->rolledBack();
            },
            this);
    }
    // Temporary triggers on this handle call a function of this watch.
    const QString n = QString::number(at - m_watches.begin());
    // For the first watch the function is odv_changed_0 and the triggers odv_watch0_added,
    // odv_watch0_updated and odv_watch0_removed.
    const QString function = u"odv_changed_"_s + n;
    auto mark = [](sqlite3_context *ctx, int, sqlite3_value **) {
        // The watch is reached through the function's user data, so it has to stay alive while the
        // triggers can fire.
        static_cast<ChangeWatch *>(sqlite3_user_data(ctx))->changed();
    };
    sqlite3_create_function_v2(m_db, function.toUtf8().constData(), 0, SQLITE_UTF8, watch, mark, nullptr, nullptr,
                               nullptr);
    const QString t = quotedName(table);
    QStringList quoted, differ;
    for (const QString &c : columns) {
        quoted << quotedName(c);
        // IS NOT treats two NULLs as equal and a NULL against a value as different, so an update
        // that leaves every listed column as it was calls nothing.
        differ << u"old.%1 IS NOT new.%1"_s.arg(quotedName(c));
    }
    const QString prefix = u"odv_watch"_s + n + u'_';
    const QString body = u" BEGIN SELECT %1(); END;"_s.arg(function);
    // IF NOT EXISTS keeps triggers already made under this watch's number, so a second call leaves
    // them as they were. Temporary triggers belong to this connection and fire only for its own
    // writes.
    const QString sql =
        u"CREATE TEMP TRIGGER IF NOT EXISTS "_s + prefix + u"added AFTER INSERT ON main."_s + t + body
        + u"CREATE TEMP TRIGGER IF NOT EXISTS "_s + prefix + u"updated AFTER UPDATE OF "_s + quoted.join(u", "_s)
        + u" ON main."_s + t + u" WHEN "_s + differ.join(u" OR "_s) + body
        + u"CREATE TEMP TRIGGER IF NOT EXISTS "_s + prefix + u"removed AFTER DELETE ON main."_s + t + body;
    // sqlite3_exec runs the three statements in turn; false means one of them was refused.
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlCipherEngine::checkIntegrity()
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        fail(m_db, u"PRAGMA quick_check"_s);
    StmtGuard g{st};
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(m_db, u"PRAGMA quick_check"_s);
    // quick_check answers a single "ok" row when it finds nothing wrong; otherwise its rows
    // describe the problems and the first is not "ok".
    return rc == SQLITE_ROW && text(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == u"ok"_s;
}

bool SqlCipherEngine::hasTable(const QString &name)
{
    sqlite3_stmt *st = nullptr;
    // Only tables count: a view or an index of that name gives false.
    const char *sql = "SELECT name FROM sqlite_master WHERE type='table' AND name=?";
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(m_db, QString::fromUtf8(sql));
    StmtGuard g{st};
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(m_db, QString::fromUtf8(sql));
    return rc == SQLITE_ROW;
}

bool SqlCipherEngine::checkpoint()
{
    sqlite3_stmt *st = nullptr;
    // TRUNCATE copies the whole log into the file, waiting on the busy timeout for readers, and
    // then empties the log file.
    const char *sql = "PRAGMA wal_checkpoint(TRUNCATE)";
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(m_db, QString::fromUtf8(sql));
    StmtGuard g{st};
    // One row: busy (0 when the checkpoint ran to the end), frames, frames done.
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(m_db, QString::fromUtf8(sql));
    return rc == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
}

void SqlCipherEngine::copyTo(const QString &location, const QByteArray &key)
{
    // The path and the key are values: bound, whatever quotes a folder's name holds.
    {
        sqlite3_stmt *st = nullptr;
        const char *sql = "ATTACH DATABASE ?1 AS c KEY ?2";
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            fail(m_db, QString::fromUtf8(sql));
        StmtGuard g{st};
        const QByteArray path = location.toUtf8();
        // ?1 is the file and ?2 the key of the copy, which may differ from this file's key.
        sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            fail(m_db, QString::fromUtf8(sql));
    }
    // The copy always gets 4096-byte pages, even when this file still uses 1024.
    const QByteArray pages = "PRAGMA c.cipher_page_size=" + QByteArray::number(NewPageSize);
    run(pages.constData());
    // sqlcipher_export writes this database's schema and rows into the attached one, encrypted
    // with its key.
    run("SELECT sqlcipher_export('c')");
    run("DETACH DATABASE c");
}

std::unique_ptr<Keeping> SqlCipherEngine::keeping(Connection &c, const Keeping::Program &program)
{
    return fileKeeping(c, program);
}

void SqlCipherEngine::setProgressTick(int steps, int (*tick)(void *), void *context)
{
    // A null tick passes 0 steps, which removes the handler; otherwise tick runs about every steps
    // virtual-machine instructions, and a non-zero return interrupts the running statement.
    sqlite3_progress_handler(m_db, tick ? steps : 0, tick, context);
}

// Statements running on this handle end with SQLITE_INTERRUPT, which step() reports as Failed.
void SqlCipherEngine::interrupt() { sqlite3_interrupt(m_db); }

void SqlCipherEngine::setActor(const QString &operatorName, const QString &counter)
{
    // Process-wide: every connection already open, readers included, sees the new names at its
    // next trigger call.
    actor() = {operatorName.toUtf8(), counter.toUtf8()};
}
