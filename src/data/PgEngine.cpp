/*
 * Implements the PostgreSQL engine over a Session that it holds by shared pointer. connect()
 * refuses a string that would reach another machine without certificate checks, then opens the
 * session. The static helpers parse connection strings with libpq's PQconninfoParse, for messages,
 * for the TLS rule and for client tools. Statements are translated by PgSql and prepared on the
 * session. Transaction depths map to BEGIN or numbered savepoints, and snapshots are REPEATABLE
 * READ transactions that inTransaction does not count. Search functions are recorded on the
 * session, so it can define them again whenever they are lost.
 */
#include "PgEngine.h"
#include "data/DbError.h"
#include "PgKeeping.h"
#include "PgSession.h"
#include <QRegularExpression>
#include <cstring>

using namespace Qt::StringLiterals;

// ---- the engine ----

std::unique_ptr<PgEngine> PgEngine::connect(const QString &conninfo)
{
    // The check runs before any connection is tried, and the refusal carries SQLSTATE 08004 like
    // any other connection failure.
    if (const QString why = tlsProblem(conninfo); !why.isEmpty())
        throw DbError(why, {}, "08004");
    std::unique_ptr<PgEngine> e(new PgEngine);
    e->m_s = std::make_shared<Session>();
    e->m_s->conninfo = conninfo;
    e->m_s->connect();
    return e;
}

PgEngine::~PgEngine() = default;

// dynamic_cast yields nullptr for an engine of another kind, so callers get nullptr rather than a
// wrong handle.
pg_conn *PgEngine::nativeHandle(Engine *session)
{
    auto *e = dynamic_cast<PgEngine *>(session);
    return e ? e->m_s->conn : nullptr;
}

QString PgEngine::hostOf(const QString &conninfo)
{
    const QByteArray info = conninfo.toUtf8();
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(info.constData(), &err);
    if (!opts) {
        if (err)
            PQfreemem(err);
        // An unparseable string is shown whole, since no host can be picked out of it.
        return conninfo;
    }
    QString host, db;
    for (PQconninfoOption *o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        // host wins over hostaddr: hostaddr is taken only while no host has been seen, and a later
        // host overwrites it. For example "host=db dbname=shop" gives "db/shop", and a string
        // naming neither gives "localhost".
        if (std::strcmp(o->keyword, "host") == 0 || (host.isEmpty() && std::strcmp(o->keyword, "hostaddr") == 0))
            host = QString::fromUtf8(o->val);
        else if (std::strcmp(o->keyword, "dbname") == 0)
            db = QString::fromUtf8(o->val);
    }
    PQconninfoFree(opts);
    if (host.isEmpty())
        host = u"localhost"_s;
    return db.isEmpty() ? host : host + u'/' + db;
}

namespace {
// keyword -> value of a connection string; empty when it does not parse.
QHash<QByteArray, QString> optionsOf(const QString &conninfo, QHash<QByteArray, QByteArray> *envvars = nullptr)
{
    QHash<QByteArray, QString> out;
    const QByteArray info = conninfo.toUtf8();
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(info.constData(), &err);
    if (!opts) {
        if (err)
            PQfreemem(err);
        return out;
    }
    for (PQconninfoOption *o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        out.insert(QByteArray(o->keyword), QString::fromUtf8(o->val));
        if (envvars && o->envvar)
            envvars->insert(QByteArray(o->keyword), QByteArray(o->envvar));
    }
    PQconninfoFree(opts);
    return out;
}

bool onThisMachine(const QString &host, const QString &hostaddr)
{
    // No host: libpq's default, the local socket.
    if (host.isEmpty() && hostaddr.isEmpty())
        return true;
    const QStringList hosts = host.split(u',');
    const QStringList addrs = hostaddr.split(u',');
    for (qsizetype i = 0; i < std::max(hosts.size(), addrs.size()); ++i) {
        const QString h = hosts.value(i).trimmed();
        const QString a = addrs.value(i).trimmed();
        // A socket folder, or localhost without an address that leads elsewhere.
        if (h.startsWith(u'/') || h.startsWith(u'@'))
            continue;
        if (h == u"localhost"_s && (a.isEmpty() || a == u"127.0.0.1"_s || a == u"::1"_s))
            continue;
        return false;
    }
    return true;
}
} // namespace

QString PgEngine::tlsProblem(const QString &conninfo)
{
    const QHash<QByteArray, QString> o = optionsOf(conninfo);
    if (o.isEmpty())
        return {};   // libpq says what is wrong with it when it connects
    if (onThisMachine(o.value("host"), o.value("hostaddr")))
        return {};
    // sslmode comes from the string first, else from the PGSSLMODE environment variable that libpq
    // itself would read.
    const QString mode = o.value("sslmode", qEnvironmentVariable("PGSSLMODE"));
    if (mode == u"verify-full"_s || mode == u"verify-ca"_s)
        return {};
    return u"不能连接数据库服务器 %1：连接没有核对服务器证书的加密（TLS）。请在 ordavin.ini 的 [database] 中加上 "
           u"sslmode=verify-full，并用 sslrootcert= 指明签发服务器证书的根证书文件。"_s
        .arg(hostOf(conninfo));
}

QString PgEngine::tlsNote(const QString &conninfo)
{
    const QHash<QByteArray, QString> o = optionsOf(conninfo);
    if (o.value("sslmode", qEnvironmentVariable("PGSSLMODE")) == u"verify-ca"_s
        && !onThisMachine(o.value("host"), o.value("hostaddr")))
        return u"（sslmode=verify-ca 只核对证书的签发机构，不核对主机名；建议改用 verify-full）"_s;
    return {};
}

// Only options that libpq ties to an environment variable are returned, each paired with that
// variable's name. The order follows the hash and is not fixed.
QList<QPair<QString, QString>> PgEngine::environmentOf(const QString &conninfo)
{
    QHash<QByteArray, QByteArray> vars;
    const QHash<QByteArray, QString> o = optionsOf(conninfo, &vars);
    QList<QPair<QString, QString>> out;
    for (auto it = o.cbegin(); it != o.cend(); ++it)
        if (vars.contains(it.key()))
            out << qMakePair(QString::fromLatin1(vars.value(it.key())), it.value());
    return out;
}

// Returns empty for a session that is not PostgreSQL. libpq computes the verifier on the client,
// and a failure throws with the connection's error text.
QByteArray PgEngine::scramVerifier(Engine *session, const QString &role, const QString &password)
{
    PGconn *c = nativeHandle(session);
    if (!c)
        return {};
    char *v = PQencryptPasswordConn(c, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!v)
        throw DbError(QString::fromUtf8(PQerrorMessage(c)).trimmed());
    QByteArray out(v);
    PQfreemem(v);
    return out;
}

QString PgEngine::location() const { return hostOf(m_s->conninfo) + tlsNote(m_s->conninfo); }

// used is set even for an empty statement, so a caller splitting a script can step past it.
// freshen() may reconnect an idle session; if it is still not connected, setFailure(nullptr)
// builds the lost-connection message and its code.
std::unique_ptr<EngineStatement> PgEngine::prepare(const QByteArray &utf8, qsizetype *used)
{
    PgSql::Statement t = PgSql::translate(utf8, m_s->functionNames);
    if (used)
        *used = t.used;
    if (t.kind == PgSql::Statement::Empty)
        return nullptr;
    m_s->freshen();
    if (!m_s->connected()) {
        m_s->setFailure(nullptr);
        throw DbError(m_s->error, {}, m_s->state);
    }
    return prepareStatement(m_s, std::move(t));
}

qint64 PgEngine::lastInsertId() const { return m_s->lastInsertId; }
int PgEngine::changes() const { return m_s->changes; }
qint64 PgEngine::totalChanges() const { return m_s->totalChanges; }
QString PgEngine::errorMessage() const { return m_s->error; }
QByteArray PgEngine::errorState() const { return m_s->state; }

// Depth 0 opens the transaction, and deeper levels open savepoint sp<depth>. Only depth 0
// freshens, because freshen may reconnect, and doing that inside a transaction would lose the
// transaction.
void PgEngine::begin(int depth)
{
    if (depth == 0)
        m_s->freshen();
    m_s->closeUnused();
    m_s->run(depth == 0 ? QByteArray("BEGIN") : "SAVEPOINT sp" + QByteArray::number(depth));
    if (depth == 0)
        m_s->transaction = true;
}

void PgEngine::commit(int depth)
{
    if (depth == 0) {
        // A transaction that failed on the server is rolled back by its COMMIT: that is
        // no commit.
        const bool failedBefore = m_s->connected() && PQtransactionStatus(m_s->conn) == PQTRANS_INERROR;
        // Whatever COMMIT answers, the transaction is over (committed, or gone with a lost
        // connection).
        m_s->transaction = false;
        // The flag is cleared before COMMIT runs, so even a COMMIT that throws leaves the session
        // outside the transaction.
        m_s->run("COMMIT");
        if (failedBefore)
            throw DbError(u"事务已失败，未保存任何内容"_s, u"COMMIT"_s, "25P02");
        return;
    }
    m_s->run("RELEASE sp" + QByteArray::number(depth));
}

// Nested rollback goes back to the savepoint and releases it in one round trip, so the same
// sp<depth> name can be used again. At depth 0 on a lost connection no ROLLBACK is sent, and only
// the flag is cleared.
void PgEngine::rollback(int depth)
{
    if (depth == 0) {
        m_s->transaction = false;
        if (m_s->connected())
            m_s->run("ROLLBACK");
        return;
    }
    const QByteArray n = QByteArray::number(depth);
    m_s->run("ROLLBACK TO sp" + n + "; RELEASE sp" + n);
}

bool PgEngine::inTransaction() const
{
    if (!m_s->connected())
        return m_s->transaction;   // lost in it: still to be rolled back
    // A snapshot's open transaction does not count, so callers see no transaction while a list
    // holds one.
    return PQtransactionStatus(m_s->conn) != PQTRANS_IDLE && !m_s->snapshot;
}

// A fresh, separate session on the same connection string. Failure gives nullptr, which lets
// ParallelRead fall back to running statements in turn.
std::unique_ptr<Engine> PgEngine::openReader()
{
    try {
        std::unique_ptr<PgEngine> r = connect(m_s->conninfo);
        return r;
    } catch (const DbError &) {
        return nullptr;
    }
}

// Does nothing when a snapshot is already open or the server is unreachable. A failed BEGIN is
// swallowed, and the list then reads without a snapshot.
void PgEngine::beginSnapshot()
{
    m_s->freshen();
    if (m_s->snapshot || !m_s->connected())
        return;
    try {
        m_s->closeUnused();
        // Not READ ONLY: a search function registered while a list holds the snapshot is
        // still defined on the session (a temporary function; nothing else is written).
        m_s->run("BEGIN ISOLATION LEVEL REPEATABLE READ");
        m_s->snapshot = true;
    } catch (const DbError &) {
    }
}

void PgEngine::endSnapshot()
{
    if (!m_s->snapshot)
        return;
    // The flag drops first, so a failing COMMIT cannot leave the session marked as in a snapshot.
    m_s->snapshot = false;
    try {
        if (!m_s->connected())
            return;
        // A failed snapshot's COMMIT rolls it back, with any function defined in it.
        const bool failed = PQtransactionStatus(m_s->conn) == PQTRANS_INERROR;
        m_s->run("COMMIT");
        // The rolled-back transaction took with it any pg_temp function defined inside it, so
        // every recorded function is defined again.
        if (failed)
            for (const SearchFunction &f : m_s->functions)
                m_s->define(f);
    } catch (const DbError &) {
    }
}

QString PgEngine::rowIdColumn() const { return u"id"_s; }

// A function with the same name, in any letter case, is replaced. The lower-cased name is kept in
// functionNames so that PgSql::translate recognises calls to it. Defining it now, and again on
// every adopt, keeps it present after reconnects.
void PgEngine::addSearchFunction(const SearchFunction &f)
{
    const QByteArray name = f.name.toUtf8().toLower();
    for (qsizetype i = 0; i < m_s->functions.size(); ++i)
        if (m_s->functions[i].name.compare(f.name, Qt::CaseInsensitive) == 0)
            m_s->functions.removeAt(i--);
    m_s->functions << f;
    m_s->functionNames.insert(name);
    m_s->define(f);
}

void PgEngine::setProgressTick(int steps, int (*tick)(void *), void *context)
{
    m_s->progress = {steps, tick, context};
}

// The flag is set before the cancel request, so that setFailure reports the server's cancellation
// as "interrupted". This is called from another thread by ParallelRead, and sendCancel takes the
// cancel lock.
void PgEngine::interrupt()
{
    m_s->interrupted = true;
    m_s->sendCancel();
}

bool PgEngine::checkIntegrity()
{
    // A server has no file to check, so one round trip stands in for the check; a failure throws
    // instead of returning false.
    m_s->run("SELECT 1");
    return true;
}

bool PgEngine::hasTable(const QString &name)
{
    const QByteArray n = name.toUtf8();
    const char *values[] = {n.constData()};
    // to_regclass gives NULL for a name that does not resolve, and the boolean comes back as the
    // text 't' or 'f'.
    PGresult *r = PQexecParams(m_s->conn, "SELECT to_regclass($1) IS NOT NULL", 1, nullptr, values, nullptr,
                               nullptr, 0);
    const bool good = m_s->ok(r);
    const bool found = good && PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    if (!good)
        throw DbError(m_s->error, {}, m_s->state);
    return found;
}

void PgEngine::copyTo(const QString &, const QByteArray &)
{
    // Always refuses: the data is copied by the server's own backup tools.
    throw DbError(u"数据库服务器上的数据由服务器的备份工具复制"_s);
}

std::unique_ptr<Keeping> PgEngine::keeping(Connection &c, const Keeping::Program &program)
{
    return serverKeeping(c, program);
}

bool PgEngine::reconnect() { return m_s->reconnect(); }
