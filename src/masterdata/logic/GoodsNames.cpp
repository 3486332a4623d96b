#include "GoodsNames.h"
#include "data/DataModule.h"
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

using namespace Qt::StringLiterals;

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
    quint32 append(const char *text, size_t size)
    {
        const size_t len = strnlen(text, size);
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
            to[i] = foldedByte(uchar(text[i]));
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
struct GoodsNames::Copy : TableCopy::Data {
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

} // namespace

GoodsNames::GoodsNames(Connection &c)
    : TableCopy(c, {u"sp"_s,
                    {u"id"_s, u"ppgg"_s, u"txm"_s},
                    u"SELECT id, ppgg, txm FROM sp"_s,
                    {u"goods_found"_s, 2,
                     // The texts are contained as they are: their %, _ and ! match themselves.
                     u"SELECT id FROM sp WHERE ppgg LIKE '%' || replace(replace(replace(?1, '!', '!!'), '%', '!%'), '_', '!_') "
                     u"|| '%' ESCAPE '!' AND txm LIKE '%' || replace(replace(replace(?2, '!', '!!'), '%', '!%'), '_', '!_') "
                     u"|| '%' ESCAPE '!' ORDER BY id"_s,
                     {}}})
{
}

GoodsNames &GoodsNames::of(DataModule &dm)
{
    if (!dm.goodsNames)
        dm.goodsNames = std::make_unique<GoodsNames>(dm.connection);
    return static_cast<GoodsNames &>(*dm.goodsNames);
}

bool GoodsNames::plain(const QString &text) { return !text.contains(QChar(0)); }

std::unique_ptr<TableCopy::Data> GoodsNames::begin() const { return std::make_unique<Copy>(); }

bool GoodsNames::add(Data &copy, qint64 id, const QByteArrayView *texts) const
{
    auto &c = static_cast<Copy &>(copy);
    auto place = [](Arena &arena, QByteArrayView text) {
        return text.isNull() ? arena.end() | Copy::Null : arena.append(text.data(), size_t(text.size()));
    };
    const Copy::Goods g{quint32(id), place(c.names, texts[0]), place(c.codes, texts[1])};
    // Ids past 31 bits or more text than the places reach: the engine searches.
    if (id < 0 || id > 0x7FFFFFFF || g.name == Arena::Full || g.code == Arena::Full)
        return false;
    c.goods.push_back(g);
    return true;
}

void GoodsNames::finish(Data &copy) const
{
    auto &c = static_cast<Copy &>(copy);
    c.goods.shrink_to_fit();
    c.byId.resize(c.goods.size());
    std::iota(c.byId.begin(), c.byId.end(), 0u);
    std::sort(c.byId.begin(), c.byId.end(), [&g = c.goods](quint32 a, quint32 b) { return g[a].id < g[b].id; });
}

std::optional<std::vector<qint64>> GoodsNames::answer(const QStringList &arguments)
{
    return find(arguments.value(0), arguments.value(1));
}

std::optional<std::vector<qint64>> GoodsNames::find(const QString &name, const QString &code)
{
    // What is left of a reading is no longer than the engine's own search of a rare text,
    // and the searches after it are quick again: wait for it.
    if (!plain(name) || !plain(code) || !current(true))
        return std::nullopt;
    const Copy &c = static_cast<const Copy &>(*data());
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
    const Copy &c = static_cast<const Copy &>(*data());
    const std::string n = folded(name), k = folded(code);
    int count = 0;
    const size_t last = std::min(c.byId.size(), size_t(std::max(among, 0)));
    for (size_t i = 0; i < last && count < upto; ++i)
        if (c.holdsBoth(c.byId[i], n, k))
            ++count;
    return count;
}
