#pragma once
#include "data/Connection.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The goods' names and codes (sp.ppgg, sp.txm) held in memory for the pickers' searches.
//
// A search for a text few goods hold reads the whole name index, and every write to the
// file (each line the counter adds) empties the engine's page caches, so each such search
// decrypted the index again. This copy is read once on a thread of its own (from a
// read-only handle) and then answers in a few milliseconds, in entry order, what
// `ppgg like '%name%' and txm like '%code%'` would find.
//
// It answers only for the state the file is in: temporary triggers on the writing handle
// tell it of every added, deleted or renamed goods, and once such a change is committed
// (or a transaction holding one is still open) it stands aside until a fresh copy has
// been read. Whenever it cannot answer, the engine does the search as before.
//
// The table-valued function `goods_found(name, code)` gives the ids, on every handle of
// the connection (the copy's answer where it has one, the engine's otherwise), so a
// statement built on it reads the same rows again when a list is refreshed.
class GoodsNames : public Connection::Extension {
public:
    explicit GoodsNames(Connection &c);
    ~GoodsNames() override;

    // Starts reading the copy in the background unless it is read, being read, or the
    // connection is closed. The triggers that keep it honest are made here, so a run that
    // never searches pays nothing for them.
    void prepare();
    // Whether the copy answers for the file as it stands. An outdated copy is read again;
    // with `wait`, a reading under way is waited for.
    bool current(bool wait = false);
    // Whether a text can be searched in the copy: no wildcard ('%', '_') and no zero.
    static bool plain(const QString &text);

    // The ids of the goods holding both texts (an empty text: any name or code that is
    // not NULL), ascending; nullopt when the copy cannot answer (a reading under way is
    // waited for).
    std::optional<std::vector<qint64>> find(const QString &name, const QString &code);
    // How many of the first `among` goods in entry order hold both texts, counting up to
    // `upto`; nullopt when the copy cannot answer now.
    std::optional<int> countAmongFirst(const QString &name, const QString &code, int among, int upto);

    // Waits for a reading under way and takes it in if it is still current.
    void waitForReading();

    void opened(sqlite3 *db, bool writer) override;
    void closing() override;

    struct Copy;

private:
    void stopReading();
    void adopt();
    static void touched(void *self);

    Connection &m_c;
    sqlite3 *m_writer = nullptr;
    bool m_wanted = false;     // prepare() was called: kept through the file being opened again
    bool m_triggers = false;
    // Bumped at each commit that changed a name or code; a copy read from an older state
    // is thrown away.
    quint64 m_state = 0;
    bool m_touched = false;   // the open transaction changed names or codes
    std::unique_ptr<Copy> m_copy;
    quint64 m_copyState = 0;
    quint64 m_failedState = ~quint64(0);   // a state whose reading could not hold the goods

    // The reading in the background and what it hands over.
    std::thread m_reader;
    std::atomic<bool> m_cancel{false};
    std::mutex m_lock;
    std::condition_variable m_readEnded;
    std::unique_ptr<Copy> m_read;   // guarded by m_lock
    bool m_readDone = false;        // guarded by m_lock
    quint64 m_readState = 0;
};
