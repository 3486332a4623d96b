#include "TableCopy.h"
#include <malloc.h>

namespace {
// A column's value as the engine's LIKE reads it: its text; a null view for NULL.
QByteArrayView textOf(const EngineValue &v, QByteArray &number)
{
    switch (v.type) {
    case EngineValue::Text:
    case EngineValue::Blob:
        return v.bytes ? QByteArrayView(v.bytes, v.size) : QByteArrayView("", 0);
    case EngineValue::Integer:
        number = QByteArray::number(v.integer);
        return number;
    case EngineValue::Real:
        number = QByteArray::number(v.real, 'g', 15);
        return number;
    default:
        return {};
    }
}
} // namespace

TableCopy::TableCopy(Connection &c, Setup setup) : m_c(c), m_setup(std::move(setup))
{
    m_setup.function.answer = [this](const QStringList &arguments) { return answer(arguments); };
    m_c.addSearchFunction(m_setup.function);
    m_c.addExtension(this);
}

TableCopy::~TableCopy()
{
    m_c.removeExtension(this);
    m_c.removeSearchFunction(m_setup.function.name);
    stopReading();
}

void TableCopy::opened()
{
    m_open = true;
    m_watching = false;
    m_touched = false;
    ++m_state;   // another file, or the same one opened again: nothing read before holds
}

void TableCopy::closing()
{
    stopReading();
    m_copy.reset();
    m_open = false;
    m_watching = false;
    m_touched = false;
    ++m_state;
}

void TableCopy::changed() { m_touched = true; }

void TableCopy::committed()
{
    // A commit that changed watched columns outdates the copy.
    if (m_touched) {
        ++m_state;
        m_touched = false;
    }
}

void TableCopy::rolledBack() { m_touched = false; }

void TableCopy::prepare()
{
    m_wanted = true;
    if (!m_open)
        return;
    if (!m_watching) {
        if (!m_c.watchChanges(m_setup.table, m_setup.watched, this))
            return;   // no way to keep a copy honest: the engine searches
        m_watching = true;
        ++m_state;   // whatever was read before the watch is not trusted
    }
    adopt();
    if (m_copy && m_copyState == m_state)
        return;
    m_copy.reset();   // outdated: its memory goes before the next one is read
    if (m_reader.joinable())
        return;       // a reading is under way; adopt() decides on it when it ends
    if (m_failedState == m_state)
        return;       // the table as it is cannot be held: the engine searches
    std::unique_ptr<Engine> session = m_c.openReader();
    if (!session)
        return;
    m_readState = m_state;
    m_cancel = false;
    m_reader = std::thread([this, session = std::move(session)]() mutable {
        // A thread must not end by an exception (the process would): a reading the server
        // cut short leaves the engine to search, as when the copy cannot be held.
        std::unique_ptr<Data> copy;
        try {
            copy = read(*session);
        } catch (const DbError &) {
            copy.reset();
        }
        try {
            session.reset();
        } catch (const DbError &) {
        }
        malloc_trim(0);   // the reading's pages and statement, freed in this thread's heap
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_read = std::move(copy);
            m_readDone = true;
        }
        m_readEnded.notify_all();
    });
}

std::unique_ptr<TableCopy::Data> TableCopy::read(Engine &reader) const
{
    // A small cache: the rows are read once, through the narrowest index that holds them.
    reader.setCacheSize(1024);
    std::unique_ptr<EngineStatement> st;
    try {
        st = reader.prepare(m_setup.read.toUtf8());
    } catch (const DbError &) {
        return nullptr;
    }
    const int columns = st ? st->columnCount() : 0;
    if (columns < 1)
        return nullptr;
    std::vector<EngineValue> row(static_cast<size_t>(columns));
    std::vector<QByteArrayView> texts(size_t(columns - 1));
    std::vector<QByteArray> numbers(size_t(columns - 1));
    std::unique_ptr<Data> copy = begin();
    EngineStatement::Step step;
    for (size_t n = 0; (step = st->step()) == EngineStatement::Row; ++n) {
        if ((n & 4095) == 0 && m_cancel.load(std::memory_order_relaxed))
            return nullptr;
        st->values(0, columns, row.data());
        for (int c = 1; c < columns; ++c)
            texts[size_t(c - 1)] = textOf(row[size_t(c)], numbers[size_t(c - 1)]);
        if (row[0].type != EngineValue::Integer || !add(*copy, row[0].integer, texts.data()))
            return nullptr;
    }
    if (step != EngineStatement::Done)
        return nullptr;
    finish(*copy);
    return copy;
}

void TableCopy::adopt()
{
    std::unique_ptr<Data> read;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_readDone)
            return;
        read = std::move(m_read);
        m_readDone = false;
    }
    m_reader.join();
    if (m_cancel || m_readState != m_state)
        return;
    if (read) {
        m_copy = std::move(read);
        m_copyState = m_readState;
    } else {
        m_failedState = m_readState;   // not read again until the table changes
    }
}

void TableCopy::stopReading()
{
    if (!m_reader.joinable())
        return;
    m_cancel = true;
    m_reader.join();
    std::lock_guard<std::mutex> g(m_lock);
    m_read.reset();
    m_readDone = false;
}

void TableCopy::waitForReading()
{
    if (m_reader.joinable()) {
        std::unique_lock<std::mutex> g(m_lock);
        m_readEnded.wait(g, [this] { return m_readDone; });
    }
    adopt();
}

bool TableCopy::current(bool wait)
{
    if (!m_watching && m_wanted)
        prepare();   // the file was opened again (a restore, a compaction) since it was asked for
    if (!m_watching)
        return false;
    adopt();
    if (m_copy && m_copyState == m_state && !m_touched)
        return true;
    if (m_touched)
        return false;   // a transaction with changes is open: the engine sees them
    prepare();          // read again
    if (!wait || !m_reader.joinable() || m_readState != m_state)
        return false;
    waitForReading();
    return m_copy && m_copyState == m_state;
}
