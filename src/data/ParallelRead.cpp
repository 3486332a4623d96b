/*
 * Runs several independent read statements at once when it can. rows() opens one reader session
 * per statement through the connection, starts a thread for each, and each thread prepares, binds
 * and steps its statement into its own Part. The calling thread waits on a condition variable in
 * 10 ms slices under one shared mutex, and between slices asks StatementTicks whether to stop,
 * interrupting every reader once if so. After joining the threads and closing the readers, it
 * joins the rows in statement order or throws the first error it finds.
 */
#include "ParallelRead.h"
#include "Connection.h"
#include "StatementTicks.h"
#include "data/Engine.h"
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace ParallelRead {
namespace {
// One statement's work: the text and values going in, its own reader session, and the rows or
// error coming out; done is set under the shared mutex, so the waiting thread reads it safely.
struct Part {
    QString sql;
    QVariantList values;
    std::unique_ptr<Engine> db;
    QList<QVariantList> rows;
    QString error;
    bool done = false;
};

void readOn(Part &p);

// Steps one statement on its own session (on a worker thread), whose end must not be an
// exception: a failure is the part's error.
void read(Part &p)
{
    try {
        readOn(p);
    } catch (const DbError &e) {
        p.error = e.message();
    }
}

void readOn(Part &p)
{
    std::unique_ptr<EngineStatement> st;
    try {
        st = p.db->prepare(p.sql.toUtf8());
    } catch (const DbError &e) {
        p.error = e.message();
        return;
    }
    // A statement with no SQL in it yields no rows and no error.
    if (!st)
        return;
    for (int i = 0; i < p.values.size(); ++i)
        if (!Connection::bindValue(*st, i + 1, p.values[i])) {
            p.error = st->errorMessage();
            return;
        }
    const int n = st->columnCount();
    EngineStatement::Step step;
    while ((step = st->step()) == EngineStatement::Row) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << Connection::columnValue(*st, c);
        p.rows << row;
    }
    if (step != EngineStatement::Done)
        p.error = st->errorMessage();
}
} // namespace

QList<QVariantList> rows(Connection &c, const QList<Query> &statements)
{
    std::vector<std::unique_ptr<Part>> parts;
    bool together = statements.size() > 1 && c.transactionDepth() == 0;
    for (const Query &q : statements) {
        auto p = std::make_unique<Part>();
        p->sql = q.text();
        p->values = q.values;
        // One reader that cannot be opened sends the whole set back to running in turn on c, and
        // the readers already opened are closed first.
        if (together && !(p->db = c.openReader()))
            together = false;
        parts.push_back(std::move(p));
    }
    auto closeAll = [&] {
        for (auto &p : parts)
            p->db.reset();
    };
    if (!together) {
        closeAll();
        QList<QVariantList> out;
        for (const Query &q : statements)
            out += c.rows(q.text(), q.values);
        return out;
    }

    std::mutex m;
    std::condition_variable cv;
    std::vector<std::thread> threads;
    for (auto &p : parts)
        threads.emplace_back([&m, &cv, part = p.get()] {
            read(*part);
            std::lock_guard lock(m);
            part->done = true;
            cv.notify_all();
        });
    // Wait, ticking: a tick may show progress, and may ask to stop.
    bool stopped = false;
    for (;;) {
        {
            std::unique_lock lock(m);
            const auto allDone = [&] {
                for (auto &p : parts)
                    if (!p->done)
                        return false;
                return true;
            };
            if (cv.wait_for(lock, std::chrono::milliseconds(10), allDone))
                break;
        }
        // stopped limits the interrupt to one round. The loop goes on waiting until the
        // interrupted parts finish, and each of them then holds an error that the throw below
        // reports.
        if (!stopped && StatementTicks::tickNow() != 0) {
            stopped = true;
            for (auto &p : parts)
                p->db->interrupt();
        }
    }
    for (std::thread &t : threads)
        t.join();
    closeAll();

    QList<QVariantList> out;
    for (auto &p : parts) {
        if (!p->error.isEmpty())
            throw DbError(p->error, p->sql);
        out += p->rows;
    }
    return out;
}
} // namespace ParallelRead
