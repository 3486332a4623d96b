#include "GoodsNames.h"
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <numeric>
#include <sqlcipher/sqlite3.h>
#include <string>

// The engine's LIKE takes the letters A-Z for a-z, and no other.
inline char foldedByte(unsigned char ch) { return char(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch); }

// Where a text is kept: blocks of folded texts, each followed by a zero byte. A text never
// spans two blocks, so a block is searched as one piece; a place is block * BlockSize +
// offset.
struct Arena {
    static constexpr quint32 BlockSize = 1u << 20;
    std::vector<std::unique_ptr<char[]>> blocks;
    quint32 used = BlockSize;   // in the last block

    // Appends the text (to its first zero byte) and gives its place, or 0xFFFFFFFF when
    // the arena is full or the text longer than a block.
    quint32 append(const unsigned char *text)
    {
        const size_t len = std::strlen(reinterpret_cast<const char *>(text));
        if (len + 1 > BlockSize)
            return Full;
        if (used + len + 1 > BlockSize) {
            if (blocks.size() >= 2000)   // places stay below 2^31
                return Full;
            blocks.push_back(std::make_unique<char[]>(BlockSize));
            used = 0;
        }
        char *to = blocks.back().get() + used;
        for (size_t i = 0; i < len; ++i)
            to[i] = foldedByte(text[i]);
        to[len] = '\0';
        const quint32 place = quint32((blocks.size() - 1) * BlockSize + used);
        used += quint32(len + 1);
        return place;
    }
    // Where the next text will start at the latest (the place a NULL is given).
    quint32 end() const { return blocks.empty() ? 0 : quint32((blocks.size() - 1) * BlockSize + used); }
    const char *at(quint32 place) const { return blocks[place / BlockSize].get() + place % BlockSize; }
    // The bytes of a block in use.
    size_t sizeOf(size_t block) const { return block + 1 == blocks.size() ? used : BlockSize; }
    static constexpr quint32 Full = 0xFFFFFFFFu;
};

// What was read, per goods in reading order: its id and the places of its texts. A NULL
// takes no bytes: it has the place where the next text starts, marked by the top bit.
// Places rise with the reading order, so the goods holding a place is found by halving.
// `byId` lists the goods in entry order.
struct GoodsNames::Copy {
    static constexpr quint32 Null = 0x80000000u;
    struct Goods {
        quint32 id, name, code;
    };
    std::vector<Goods> goods;
    std::vector<quint32> byId;
    Arena names, codes;

    bool holds(const Arena &arena, quint32 place, const std::string &needle) const
    {
        if (place & Null)
            return false;
        return needle.empty() || std::strstr(arena.at(place), needle.c_str()) != nullptr;
    }
    bool holdsBoth(quint32 g, const std::string &name, const std::string &code) const
    {
        return holds(names, goods[g].name, name) && holds(codes, goods[g].code, code);
    }
};

namespace {
std::string folded(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string out(size_t(utf8.size()), '\0');
    std::transform(utf8.begin(), utf8.end(), out.begin(), [](char ch) { return foldedByte(uchar(ch)); });
    return out;
}

std::unique_ptr<GoodsNames::Copy> readCopy(sqlite3 *db, const std::atomic<bool> &cancel)
{
    using Copy = GoodsNames::Copy;
    // A small cache: the rows are read once, through the narrowest index that holds them.
    sqlite3_exec(db, "PRAGMA cache_size=-1024", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, ppgg, txm FROM sp", -1, &st, nullptr) != SQLITE_OK)
        return nullptr;
    auto copy = std::make_unique<Copy>();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if ((copy->goods.size() & 4095) == 0 && cancel.load(std::memory_order_relaxed))
            break;
        const qint64 id = sqlite3_column_int64(st, 0);
        const auto *name = sqlite3_column_text(st, 1);
        const auto *code = sqlite3_column_text(st, 2);
        Copy::Goods g{quint32(id), name ? copy->names.append(name) : copy->names.end() | Copy::Null,
                      code ? copy->codes.append(code) : copy->codes.end() | Copy::Null};
        // Ids past 31 bits or more text than the places reach: the engine searches.
        if (id < 0 || id > 0x7FFFFFFF || g.name == Arena::Full || g.code == Arena::Full)
            rc = SQLITE_FULL;
        if (rc != SQLITE_ROW)
            break;
        copy->goods.push_back(g);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return nullptr;
    copy->goods.shrink_to_fit();
    copy->byId.resize(copy->goods.size());
    std::iota(copy->byId.begin(), copy->byId.end(), 0u);
    std::sort(copy->byId.begin(), copy->byId.end(),
              [&g = copy->goods](quint32 a, quint32 b) { return g[a].id < g[b].id; });
    return copy;
}

// The goods whose text holds the place: the last one read whose text starts at or before
// it (a NULL's place is where the next text starts, so it is never the last such).
quint32 goodsAt(const GoodsNames::Copy &c, bool byName, quint32 place)
{
    size_t lo = 0, hi = c.goods.size();   // goods [lo, hi) may hold it
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        const quint32 p = (byName ? c.goods[mid].name : c.goods[mid].code) & ~GoodsNames::Copy::Null;
        if (p <= place)
            lo = mid;
        else
            hi = mid;
    }
    return quint32(lo);
}

// ---- goods_found(name, code): the ids, from the copy or from the engine ----

struct FoundTable {
    sqlite3_vtab base{};
    GoodsNames *owner = nullptr;
    sqlite3 *db = nullptr;
};

struct FoundCursor {
    sqlite3_vtab_cursor base{};
    std::vector<qint64> ids;
    size_t at = 0;
};

int foundConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(id INTEGER, name HIDDEN, code HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    auto *t = new FoundTable;
    t->owner = static_cast<GoodsNames *>(aux);
    t->db = db;
    *out = &t->base;
    return SQLITE_OK;
}

int foundDisconnect(sqlite3_vtab *v)
{
    delete reinterpret_cast<FoundTable *>(v);
    return SQLITE_OK;
}

int foundBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    int argName = -1, argCode = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &k = info->aConstraint[i];
        if (!k.usable || k.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (k.iColumn == 1)
            argName = i;
        else if (k.iColumn == 2)
            argCode = i;
    }
    if (argName < 0 || argCode < 0) {
        // Both texts are needed; a plan without them is never the one taken.
        info->estimatedCost = 1e18;
        info->idxNum = 0;
        return SQLITE_OK;
    }
    info->aConstraintUsage[argName].argvIndex = 1;
    info->aConstraintUsage[argName].omit = 1;
    info->aConstraintUsage[argCode].argvIndex = 2;
    info->aConstraintUsage[argCode].omit = 1;
    info->idxNum = 1;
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
    c->ids.clear();
    c->at = 0;
    if (idxNum != 1 || argc != 2)
        return SQLITE_OK;
    const auto *name = sqlite3_value_text(argv[0]);
    const auto *code = sqlite3_value_text(argv[1]);
    if (!name || !code)
        return SQLITE_OK;   // like '%' || NULL || '%' finds nothing
    const QString n = QString::fromUtf8(reinterpret_cast<const char *>(name));
    const QString k = QString::fromUtf8(reinterpret_cast<const char *>(code));
    if (auto ids = t->owner->find(n, k)) {
        c->ids = std::move(*ids);
        return SQLITE_OK;
    }
    // The engine itself, on this handle (so inside a transaction it sees the work not yet
    // committed).
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(t->db, "SELECT id FROM sp WHERE ppgg LIKE ?1 AND txm LIKE ?2 ORDER BY id", -1, &st,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
        return rc;
    }
    const QByteArray pn = "%" + QByteArray(reinterpret_cast<const char *>(name)) + "%";
    const QByteArray pk = "%" + QByteArray(reinterpret_cast<const char *>(code)) + "%";
    sqlite3_bind_text(st, 1, pn.constData(), int(pn.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, pk.constData(), int(pk.size()), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        c->ids.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE) {
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
        sqlite3_finalize(st);
        return rc;
    }
    sqlite3_finalize(st);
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
    if (col == 0)
        sqlite3_result_int64(ctx, c->ids[c->at]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int foundRowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *rowid)
{
    auto *c = reinterpret_cast<FoundCursor *>(cur);
    *rowid = c->ids[c->at];
    return SQLITE_OK;
}

sqlite3_module foundModule()
{
    sqlite3_module m{};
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

const sqlite3_module FoundModule = foundModule();

} // namespace

GoodsNames::GoodsNames(Connection &c) : m_c(c) { m_c.addExtension(this); }

GoodsNames::~GoodsNames()
{
    m_c.removeExtension(this);
    stopReading();
}

bool GoodsNames::plain(const QString &text)
{
    return !text.contains(u'%') && !text.contains(u'_') && !text.contains(QChar(0));
}

void GoodsNames::opened(sqlite3 *db, bool writer)
{
    sqlite3_create_module_v2(db, "goods_found", &FoundModule, this, nullptr);
    if (!writer)
        return;
    m_writer = db;
    m_triggers = false;
    m_touched = false;
    ++m_state;   // another file, or the same one opened again: nothing read before holds
}

void GoodsNames::closing()
{
    stopReading();
    m_copy.reset();
    m_writer = nullptr;
    m_triggers = false;
    m_touched = false;
    ++m_state;
}

void GoodsNames::touched(void *self) { static_cast<GoodsNames *>(self)->m_touched = true; }

void GoodsNames::prepare()
{
    m_wanted = true;
    if (!m_writer)
        return;
    if (!m_triggers) {
        auto mark = [](sqlite3_context *ctx, int, sqlite3_value **) { touched(sqlite3_user_data(ctx)); };
        sqlite3_create_function_v2(m_writer, "odv_goods_touched", 0, SQLITE_UTF8, this, mark, nullptr, nullptr,
                                   nullptr);
        // A commit that changed names or codes outdates the copy; a rollback changed none.
        sqlite3_commit_hook(
            m_writer,
            [](void *p) {
                auto *self = static_cast<GoodsNames *>(p);
                if (self->m_touched) {
                    ++self->m_state;
                    self->m_touched = false;
                }
                return 0;
            },
            this);
        sqlite3_rollback_hook(m_writer, [](void *p) { static_cast<GoodsNames *>(p)->m_touched = false; }, this);
        const char *sql =
            "CREATE TEMP TRIGGER IF NOT EXISTS odv_goods_added AFTER INSERT ON main.sp "
            "BEGIN SELECT odv_goods_touched(); END;"
            "CREATE TEMP TRIGGER IF NOT EXISTS odv_goods_renamed AFTER UPDATE OF id, ppgg, txm ON main.sp "
            "WHEN old.id IS NOT new.id OR old.ppgg IS NOT new.ppgg OR old.txm IS NOT new.txm "
            "BEGIN SELECT odv_goods_touched(); END;"
            "CREATE TEMP TRIGGER IF NOT EXISTS odv_goods_removed AFTER DELETE ON main.sp "
            "BEGIN SELECT odv_goods_touched(); END;";
        if (sqlite3_exec(m_writer, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return;   // no way to keep a copy honest: the engine searches
        m_triggers = true;
        ++m_state;   // whatever was read before the triggers is not trusted
    }
    adopt();
    if (m_copy && m_copyState == m_state)
        return;
    m_copy.reset();   // outdated: its memory goes before the next one is read
    if (m_reader.joinable())
        return;       // a reading is under way; adopt() decides on it when it ends
    if (m_failedState == m_state)
        return;       // the goods as they are cannot be held (see readCopy): the engine searches
    sqlite3 *db = m_c.openReader();
    if (!db)
        return;
    m_readState = m_state;
    m_cancel = false;
    m_reader = std::thread([this, db] {
        std::unique_ptr<Copy> copy = readCopy(db, m_cancel);
        sqlite3_close_v2(db);
        malloc_trim(0);   // the reading's pages and statement, freed in this thread's heap
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_read = std::move(copy);
            m_readDone = true;
        }
        m_readEnded.notify_all();
    });
}

void GoodsNames::adopt()
{
    std::unique_ptr<Copy> read;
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
        m_failedState = m_readState;   // not read again until the goods change
    }
}

void GoodsNames::stopReading()
{
    if (!m_reader.joinable())
        return;
    m_cancel = true;
    m_reader.join();
    std::lock_guard<std::mutex> g(m_lock);
    m_read.reset();
    m_readDone = false;
}

void GoodsNames::waitForReading()
{
    if (m_reader.joinable()) {
        std::unique_lock<std::mutex> g(m_lock);
        m_readEnded.wait(g, [this] { return m_readDone; });
    }
    adopt();
}

bool GoodsNames::current(bool wait)
{
    if (!m_triggers && m_wanted)
        prepare();   // the file was opened again (a restore, a compaction) since it was asked for
    if (!m_triggers)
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

std::optional<std::vector<qint64>> GoodsNames::find(const QString &name, const QString &code)
{
    // What is left of a reading is no longer than the engine's own search of a rare text,
    // and the searches after it are quick again: wait for it.
    if (!plain(name) || !plain(code) || !current(true))
        return std::nullopt;
    const Copy &c = *m_copy;
    const std::string n = folded(name), k = folded(code);
    std::vector<qint64> ids;
    if (n.empty() && k.empty()) {
        for (quint32 g : c.byId)
            if (c.holdsBoth(g, n, k))
                ids.push_back(c.goods[g].id);
        return ids;
    }
    // The longer text (likely the rarer) is searched through its arena a block at a time;
    // each goods it is found in is checked for the other.
    const bool byName = n.size() >= k.size();
    const Arena &arena = byName ? c.names : c.codes;
    const std::string &needle = byName ? n : k;
    for (size_t b = 0; b < arena.blocks.size(); ++b) {
        const char *base = arena.blocks[b].get();
        const size_t size = arena.sizeOf(b);
        size_t pos = 0;
        while (pos < size) {
            const void *hit = memmem(base + pos, size - pos, needle.data(), needle.size());
            if (!hit)
                break;
            const size_t h = size_t(static_cast<const char *>(hit) - base);
            const quint32 g = goodsAt(c, byName, quint32(b * Arena::BlockSize + h));
            if (c.holdsBoth(g, n, k))
                ids.push_back(c.goods[g].id);
            // On past the end of this goods' text.
            pos = h + std::strlen(base + h) + 1;
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<int> GoodsNames::countAmongFirst(const QString &name, const QString &code, int among, int upto)
{
    // The engine counts among the first goods quickly: no waiting for a reading here.
    if (!plain(name) || !plain(code) || !current(false))
        return std::nullopt;
    const Copy &c = *m_copy;
    const std::string n = folded(name), k = folded(code);
    int count = 0;
    const size_t last = std::min(c.byId.size(), size_t(std::max(among, 0)));
    for (size_t i = 0; i < last && count < upto; ++i)
        if (c.holdsBoth(c.byId[i], n, k))
            ++count;
    return count;
}
