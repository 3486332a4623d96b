#pragma once
#include "data/TableCopy.h"
#include <optional>
#include <vector>

class DataModule;

// The goods' names and codes (sp.ppgg, sp.txm) held in memory for the pickers' searches.
//
// A search for a text few goods hold reads the whole name index, and every write to the
// file (each line the counter adds) empties the engine's page caches, so each such search
// decrypted the index again. This copy is read once in the background and then answers in
// a few milliseconds, in entry order, the goods whose name and code contain the texts
// (letters A-Z matching a-z, as the engine's LIKE; %, _ match themselves). It answers only for the goods as they stand (see TableCopy); whenever it cannot
// answer, the engine does the search as before.
//
// The search function `goods_found(name, code)` gives the ids on every session of the
// connection (the copy's answer where it has one, the engine's otherwise), so a statement
// built on it reads the same rows again when a list is refreshed.
class GoodsNames : public TableCopy {
public:
    explicit GoodsNames(Connection &c);
    // The data module's copy, made on first use; its search function `goods_found` is on
    // the connection from then on.
    static GoodsNames &of(DataModule &dm);

    // Whether a text can be searched in the copy: no zero.
    static bool plain(const QString &text);

    // The ids of the goods holding both texts (an empty text: any name or code that is
    // not NULL), ascending; nullopt when the copy cannot answer (a reading under way is
    // waited for).
    std::optional<std::vector<qint64>> find(const QString &name, const QString &code);
    // How many of the first `among` goods in entry order hold both texts, counting up to
    // `upto`; nullopt when the copy cannot answer now.
    std::optional<int> countAmongFirst(const QString &name, const QString &code, int among, int upto);

    struct Copy;

protected:
    std::unique_ptr<Data> begin() const override;
    bool add(Data &copy, qint64 id, const QByteArrayView *texts) const override;
    void finish(Data &copy) const override;
    std::optional<std::vector<qint64>> answer(const QStringList &arguments) override;
};
