#pragma once
#include "Connection.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Some columns of a table held in memory, and the search function that answers from them
// (a service of the data layer; what is copied and how it is searched is the subclass's).
//
// The copy is read once on a thread of its own, from a reading session of the connection,
// and then answers in memory. It answers only for the state the table is in: the engine
// tells it of every change to the watched columns, and once such a change is committed
// (or while a transaction holding one is open) it stands aside until a fresh copy has been
// read. Whenever it cannot answer, the function's fallback statement answers, so a
// statement built on the function reads the same rows either way.
class TableCopy : public Connection::Extension, private ChangeWatch {
public:
    // What a reading gives.
    class Data {
    public:
        virtual ~Data() = default;
    };
    struct Setup {
        QString table;
        // Inserts, deletes and updates of these columns outdate the copy.
        QStringList watched;
        // What the copy is read from: the id, then the texts copied.
        QString read;
        // The function on every session of the connection; its answer comes from answer().
        SearchFunction function;
    };

    TableCopy(Connection &c, Setup setup);
    ~TableCopy() override;

    // Starts reading the copy in the background unless it is read, being read, or the
    // connection is closed. The watch that keeps it honest is set up here, so a run that
    // never searches pays nothing for it.
    void prepare();
    // Whether the copy answers for the table as it stands. An outdated copy is read
    // again; with `wait`, a reading under way is waited for.
    bool current(bool wait = false);
    // Waits for a reading under way and takes it in if it is still current.
    void waitForReading();

    void opened() override;
    void closing() override;

protected:
    // A copy is made on the reading thread: begin() gives an empty one, add() takes each row
    // of the `read` statement in turn (its id, and its texts as UTF-8, a NULL as a null
    // view), finish() completes it. add() returns false for a row the copy cannot hold:
    // the engine answers then, and the copy is not read again until the table changes.
    virtual std::unique_ptr<Data> begin() const = 0;
    virtual bool add(Data &copy, qint64 id, const QByteArrayView *texts) const = 0;
    virtual void finish(Data &copy) const = 0;
    // The function's answer (its arguments as text); nullopt: the engine answers.
    virtual std::optional<std::vector<qint64>> answer(const QStringList &arguments) = 0;
    // The copy taken in last; it answers only while current() says so.
    const Data *data() const { return m_copy.get(); }

private:
    void changed() override;
    void committed() override;
    void rolledBack() override;
    // nullptr when the copy cannot be had (or the reading was stopped).
    std::unique_ptr<Data> read(Engine &reader) const;
    void stopReading();
    void adopt();

    Connection &m_c;
    Setup m_setup;
    bool m_open = false;
    bool m_wanted = false;     // prepare() was called: kept through the file being opened again
    bool m_watching = false;
    // Bumped at each commit that changed a watched column; a copy read from an older state
    // is thrown away.
    quint64 m_state = 0;
    bool m_touched = false;   // the open transaction changed watched columns
    std::unique_ptr<Data> m_copy;
    quint64 m_copyState = 0;
    quint64 m_failedState = ~quint64(0);   // a state whose reading could not hold the table

    // The reading in the background and what it hands over.
    std::thread m_reader;
    std::atomic<bool> m_cancel{false};
    std::mutex m_lock;
    std::condition_variable m_readEnded;
    std::unique_ptr<Data> m_read;   // guarded by m_lock
    bool m_readDone = false;        // guarded by m_lock
    quint64 m_readState = 0;
};
