#include "Connection.h"
#include "SqlText.h"
#include "Sql.h"
#include "util/Decimal.h"
#include <QVarLengthArray>

using namespace Qt::StringLiterals;

Connection::Connection() = default;
Connection::~Connection() { close(); }

struct Connection::Snapshot {
    std::unique_ptr<Engine> session;
    int users = 0;      // results still reading from it
    qint64 state = -1;  // the writing session's state when its snapshot began
    quint64 used = 0;   // when it was last handed out: the latest still holds its pages
    ~Snapshot()
    {
        if (users > 0)
            session->endSnapshot();
    }
};

namespace {
// How many snapshots may be open at once; past that, results read through the writing
// session itself.
constexpr size_t MaxSnapshots = 4;
// What a snapshot keeps of the pages it read (KiB): the one in use holds what a search as
// you type reads again; a read of a whole table's keys keeps only a few meanwhile.
constexpr int SnapshotCache = 6144;
constexpr int ReadOnceCache = 1024;
} // namespace

void Connection::open(const QString &path, const QByteArray &key, bool create)
{
    close();
    m_engine = Engine::open(path, key, create);
    m_path = path;
    try {
        opened(*m_engine);
        for (Extension *e : m_extensions)
            e->opened();
    } catch (...) {
        close();
        throw;
    }
}

void Connection::opened(Engine &session)
{
    for (const SearchFunction &f : m_functions)
        session.addSearchFunction(f);
    if (m_progress.tick)
        session.setProgressTick(m_progress.steps, m_progress.tick, m_progress.context);
}

void Connection::setProgressTick(int steps, int (*tick)(void *), void *context)
{
    m_progress = {steps, tick, context};
    if (!m_engine)
        return;
    m_engine->setProgressTick(steps, tick, context);
    for (const auto &s : m_snapshots)
        s->session->setProgressTick(steps, tick, context);
}

Connection::Snapshot *Connection::openSnapshot()
{
    if (!m_engine || m_engine->inTransaction())
        return nullptr;
    const qint64 state = m_engine->totalChanges() + m_execWrites;
    for (const auto &s : m_snapshots) {
        if (s->users > 0 && s->state == state) {
            ++s->users;
            return s.get();
        }
    }
    // An idle one begins its snapshot afresh; the one used last still has its pages.
    Snapshot *idle = nullptr;
    for (const auto &s : m_snapshots)
        if (s->users == 0 && (!idle || s->used > idle->used))
            idle = s.get();
    if (!idle && m_snapshots.size() < MaxSnapshots) {
        std::unique_ptr<Engine> session = m_engine->openReader();
        if (!session)
            return nullptr;
        auto s = std::make_unique<Snapshot>();
        s->session = std::move(session);
        // The one in use holds what a search as you type reads again (a member list, the
        // index a list is counted through), so each page is decrypted once; the others give
        // their pages back (below). The goods' names are searched in memory.
        s->session->setCacheSize(SnapshotCache);
        opened(*s->session);
        idle = s.get();
        m_snapshots.push_back(std::move(s));
    }
    if (!idle)
        return nullptr;
    // A server's session lost since it was last used connects again (false: it still
    // does not answer, and the statement fails saying so).
    if (idle->session->isServer())
        idle->session->reconnect();
    idle->state = state;
    idle->users = 1;
    idle->session->beginSnapshot();
    static quint64 handedOut = 0;
    idle->used = ++handedOut;
    // Only the snapshot read last keeps its pages: the others give theirs back.
    for (const auto &o : m_snapshots)
        if (o.get() != idle)
            o->session->releaseMemory();
    return idle;
}

int Connection::pageSize() const { return m_engine ? m_engine->pageSize() : NewPageSize; }

std::unique_ptr<Engine> Connection::openReader()
{
    return m_engine ? m_engine->openReader() : nullptr;
}

void Connection::addExtension(Extension *e)
{
    m_extensions.push_back(e);
    if (m_engine)
        e->opened();
}

void Connection::removeExtension(Extension *e)
{
    std::erase(m_extensions, e);
}

void Connection::addSearchFunction(const SearchFunction &f)
{
    removeSearchFunction(f.name);
    m_functions.push_back(f);
    if (!m_engine)
        return;
    m_engine->addSearchFunction(f);
    for (const auto &s : m_snapshots)
        s->session->addSearchFunction(f);
}

void Connection::removeSearchFunction(const QString &name)
{
    std::erase_if(m_functions, [&name](const SearchFunction &f) { return f.name == name; });
}

bool Connection::watchChanges(const QString &table, const QStringList &columns, ChangeWatch *watch)
{
    return m_engine && m_engine->watchChanges(table, columns, watch);
}

void Connection::releaseSnapshot(Snapshot *s)
{
    if (!s || s->users <= 0)
        return;
    if (--s->users == 0) {
        // Given back from destructors too: a session the server ended has no snapshot left
        // to end, and saying so must not end the program.
        try {
            s->session->endSnapshot();
        } catch (const DbError &) {
        }
    }
}

Engine *Connection::sessionOf(Snapshot *s) const { return s ? s->session.get() : m_engine.get(); }

void Connection::readOnce(Snapshot *s, bool once)
{
    if (!s)
        return;
    s->session->setCacheSize(once ? ReadOnceCache : SnapshotCache);
    if (!once)
        s->session->releaseMemory();
}

std::unique_ptr<EngineStatement> Connection::prepareOn(Snapshot *s, const QString &sql)
{
    std::unique_ptr<EngineStatement> st;
    if (!s) {
        st = prepare(sql);
    } else {
        try {
            st = s->session->prepare(Sql::translate(sql).toUtf8());
        } catch (const DbError &e) {
            throw DbError(e.message(), sql, e.state());
        }
    }
    if (st)
        st->setReadInParts(true);   // the lazy lists' reads
    return st;
}

void Connection::close()
{
    if (m_engine)
        for (Extension *e : m_extensions)
            e->closing();
    for (ResultObserver *r : std::exchange(m_pending, {}))
        r->connectionClosing();
    m_snapshots.clear();
    qDeleteAll(m_cache);
    m_cache.clear();
    m_busy.clear();
    ++m_generation;
    m_engine.reset();
    m_depth = 0;
    m_touched.clear();
}

void Connection::fail(const QString &sql) const
{
    QString msg = m_engine ? m_engine->errorMessage() : u"数据库连接未打开"_s;
    throw DbError(msg, sql, m_engine ? m_engine->errorState() : QByteArray());
}

std::unique_ptr<EngineStatement> Connection::prepare(const QString &sql, QString *tail)
{
    if (!m_engine)
        throw DbError(u"数据库连接未打开"_s, sql);
    // Outside a transaction, a server's connection lost meanwhile is made again once the
    // server answers (within one, the transaction is lost and must end first).
    if (m_depth == 0 && m_engine->isServer())
        m_engine->reconnect();
    const QByteArray utf8 = Sql::translate(sql).toUtf8();
    qsizetype used = 0;
    std::unique_ptr<EngineStatement> st;
    try {
        st = m_engine->prepare(utf8, &used);
    } catch (const DbError &e) {
        throw DbError(e.message(), sql, e.state());
    }
    if (tail)
        *tail = QString::fromUtf8(utf8.constData() + used, utf8.size() - used).trimmed();
    return st;
}

EngineStatement *Connection::cached(const QString &sql)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.cend()) {
        (*it)->reset();
        (*it)->clearBindings();
        return *it;
    }
    EngineStatement *st = prepare(sql).release();
    m_cache.insert(sql, st);
    return st;
}

EngineStatement *Connection::acquire(const QString &sql, bool &owned)
{
    if (m_engine && m_depth == 0 && m_engine->isServer())
        m_engine->reconnect();
    auto it = m_cache.constFind(sql);
    if (it != m_cache.cend() && !m_busy.contains(*it)) {
        owned = false;
        m_busy.insert(*it);
        return *it;
    }
    QString tail;
    std::unique_ptr<EngineStatement> st = prepare(sql, &tail);
    if (!st)   // only blanks or a comment
        throw DbError(u"空语句"_s, sql);
    if (!tail.isEmpty())
        throw DbError(u"只能是一条语句"_s, sql);
    if (it == m_cache.cend()) {
        m_cache.insert(sql, st.get());
        m_busy.insert(st.get());
        owned = false;
    } else {
        owned = true;
    }
    return st.release();
}

void Connection::release(EngineStatement *st, bool owned)
{
    if (owned) {
        delete st;
        return;
    }
    st->reset();
    st->clearBindings();
    m_busy.remove(st);
}

void Connection::bindAll(EngineStatement &st, const QVariantList &values, const QString &sql) const
{
    int i = 1;
    for (const QVariant &v : values)
        if (!bindValue(st, i++, v))
            throw DbError(st.errorMessage(), sql, st.errorState());
}

int Connection::exec(const QString &sql, const QVariantList &values)
{
    flushPending();
    QString rest = sql;
    int changed = 0;
    while (!rest.trimmed().isEmpty()) {
        QString tail;
        std::unique_ptr<EngineStatement> st = prepare(rest, &tail);
        if (!st)   // only blanks or a comment left
            break;
        if (!values.isEmpty()) {
            bindAll(*st, values, sql);
            tail.clear();
        }
        if (!st->isReadOnly()) {
            ++m_execWrites;
            noteChanged(writtenTable(rest));
        }
        EngineStatement::Step step;
        while ((step = st->step()) == EngineStatement::Row) {}
        if (step != EngineStatement::Done)
            fail(rest);
        changed = m_engine->changes();
        rest = tail;
    }
    announceChanges();
    return changed;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &values)
{
    std::unique_ptr<EngineStatement> st = prepare(sql);
    if (!st)
        throw DbError(u"空语句"_s, sql);
    bindAll(*st, values, sql);
    const EngineStatement::Step step = st->step();
    if (step == EngineStatement::Row)
        return columnValue(*st, 0);
    if (step != EngineStatement::Done)
        fail(sql);
    return {};
}

bool Connection::exists(const QString &sql, const QVariantList &values)
{
    std::unique_ptr<EngineStatement> st = prepare(sql);
    if (!st)
        throw DbError(u"空语句"_s, sql);
    bindAll(*st, values, sql);
    const EngineStatement::Step step = st->step();
    if (step == EngineStatement::Failed)
        fail(sql);
    return step == EngineStatement::Row;
}

QList<QVariantList> Connection::rows(const QString &sql, const QVariantList &values)
{
    std::unique_ptr<EngineStatement> st = prepare(sql);
    if (!st)
        throw DbError(u"空语句"_s, sql);
    bindAll(*st, values, sql);
    QList<QVariantList> out;
    const int n = st->columnCount();
    EngineStatement::Step step;
    while ((step = st->step()) == EngineStatement::Row) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << columnValue(*st, c);
        out << row;
    }
    if (step != EngineStatement::Done)
        fail(sql);
    return out;
}

qint64 Connection::lastInsertRowid() const { return m_engine->lastInsertId(); }
int Connection::changes() const { return m_engine->changes(); }

bool Connection::checkIntegrity()
{
    if (!m_engine)
        fail();
    return m_engine->checkIntegrity();
}

bool Connection::hasTable(const QString &name)
{
    if (!m_engine)
        fail();
    return m_engine->hasTable(name);
}

bool Connection::checkpoint()
{
    if (!m_engine)
        fail();
    flushPending();
    return m_engine->checkpoint();
}

void Connection::copyTo(const QString &location, const QByteArray &key)
{
    if (!m_engine)
        fail();
    flushPending();
    m_engine->copyTo(location, key);
}

QVariant Connection::columnValue(const EngineStatement &st, int col)
{
    const EngineValue v = st.value(col);
    switch (v.type) {
    case EngineValue::Integer:
        return QVariant::fromValue<qlonglong>(v.integer);
    case EngineValue::Real:
        return QVariant::fromValue(Decimal::fromDouble(v.real));
    case EngineValue::Text:
        return QString::fromUtf8(v.bytes, v.size);
    case EngineValue::Blob:
        return QByteArray(v.bytes, v.size);
    default:
        return {};
    }
}

bool Connection::bindValue(EngineStatement &st, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return st.bindNull(index);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return st.bindInteger(index, v.toLongLong());
    case QMetaType::Double:
        return st.bindReal(index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return st.bindBlob(index, b.constData(), int(b.size()));
    }
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Decimal>())
        return st.bindReal(index, v.value<Decimal>().toDouble());
    const QByteArray u = v.toString().toUtf8();
    return st.bindText(index, u.constData(), int(u.size()));
}

void Connection::begin()
{
    if (!m_engine)
        fail();
    flushPending();
    if (m_depth == 0 && m_engine->isServer())
        m_engine->reconnect();
    m_engine->begin(m_depth);
    // A transaction may change what no count of changed rows shows (its schema, say):
    // the snapshots opened before it are not shared after it.
    if (m_depth == 0)
        ++m_execWrites;
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    flushPending();
    m_engine->commit(m_depth);
    if (m_depth == 0) {
        m_touched.clear();
        announceChanges();
    }
}

void Connection::addChangeListener(ChangeListener *l) { m_listeners.push_back(l); }

void Connection::removeChangeListener(ChangeListener *l) { std::erase(m_listeners, l); }

void Connection::noteChanged(const QString &table, const void *origin)
{
    if (table.isEmpty())
        return;
    if (m_changed.isEmpty() && !m_changedByMany)
        m_changedBy = origin;
    else if (m_changedBy != origin)
        m_changedByMany = true;
    m_changed.insert(table);
}

QString Connection::writtenTable(const QString &sql)
{
    auto it = m_writtenTables.constFind(sql);
    if (it != m_writtenTables.cend())
        return *it;
    if (m_writtenTables.size() > 2000)
        m_writtenTables.clear();
    return m_writtenTables.insert(sql, SqlText::writtenTable(sql)).value();
}

void Connection::announceChanges()
{
    if (m_depth > 0 || m_changed.isEmpty())
        return;
    const QSet<QString> tables = std::exchange(m_changed, {});
    const void *origin = m_changedByMany ? nullptr : m_changedBy;
    m_changedBy = nullptr;
    m_changedByMany = false;
    // A listener may come or go meanwhile (a list refreshed opens a window's row, say).
    const std::vector<ChangeListener *> listeners = m_listeners;
    for (ChangeListener *l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            l->tablesChanged(tables, origin);
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        // A failed statement may have ended the transaction already.
        if (m_engine->inTransaction()) {
            flushPending();
            m_engine->rollback(0);
        }
        // Nothing of the undone work is told.
        m_changed.clear();
        m_changedBy = nullptr;
        m_changedByMany = false;
        // Windows must show what is really stored, not what the undone work left in memory.
        const QSet<ResultObserver *> touched = std::exchange(m_touched, {});
        for (ResultObserver *r : touched)
            r->writeUndone();
    } else {
        flushPending();
        m_engine->rollback(m_depth);
    }
}

void Connection::noteWrite(ResultObserver *r)
{
    if (m_depth > 0)
        m_touched.insert(r);
}

void Connection::forget(ResultObserver *r)
{
    m_touched.remove(r);
    m_pending.remove(r);
}

void Connection::notePending(ResultObserver *r, bool pending)
{
    if (pending)
        m_pending.insert(r);
    else
        m_pending.remove(r);
}

void Connection::flushPending()
{
    if (m_pending.isEmpty())
        return;
    // Reading the rest takes a result off the list.
    const QVarLengthArray<ResultObserver *, 16> pending(m_pending.cbegin(), m_pending.cend());
    for (ResultObserver *r : pending)
        if (m_pending.contains(r))
            r->writeComing();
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
