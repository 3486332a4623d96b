#include "GoodsSearch.h"
#include "CategoryTree.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/TDM1.h"
#include "logic/GoodsNames.h"
#include "ui/Conditions.h"
#include "ui/PickerPanel.h"

using namespace Qt::StringLiterals;

namespace GoodsSearch {
QStringList statement(const QString &name, const QString &code)
{
    Conditions c;
    c.like(u"ppgg"_s, name).like(u"txm"_s, code);
    const QStringList plain = QStringList{u"SELECT * FROM sp"_s} + c.lines() + QStringList{u"order by id"_s};
    if (name.isEmpty() && code.isEmpty())
        return plain;
    GoodsNames *names = DM1->goodsNames.get();
    bool common;
    if (const auto n = names->countAmongFirst(name, code, ProbeRows, Dataset::FetchBatch)) {
        common = *n >= Dataset::FetchBatch;
    } else {
        // Typing on narrows the search: what a shorter text did not find often enough, the
        // longer one does not either, so only the first keystrokes ask.
        static QString rareName, rareCode;
        static bool rare = false;
        const bool narrower = rare && name.contains(rareName) && code.contains(rareCode);
        common = !narrower && isCommon(c.lines());
        rare = !common;
        rareName = name;
        rareCode = code;
    }
    if (common)
        return plain;
    // A rarer text: only the goods that hold it are read, found in the names kept in
    // memory (or, until those are read, by the engine through the narrow name index).
    if (GoodsNames::plain(name) && GoodsNames::plain(code))
        return QStringList{u"SELECT * FROM sp where id in (SELECT id FROM goods_found(%1, %2))"_s.arg(Sql::q(name),
                                                                                                   Sql::q(code)),
                           u"order by id"_s};
    return QStringList{u"SELECT * FROM sp where id in (SELECT id FROM sp"_s} + c.lines()
           + QStringList{u")"_s, u"order by id"_s};
}

bool isCommon(const QStringList &conditions)
{
    // Reading the goods in entry order stops once the first rows to show are found: for a
    // text many goods hold ("棉") that is a few hundred rows, where the index would first
    // collect every match. It is the better way when those rows lie among the first goods.
    const QString probe = u"SELECT count(*) FROM (SELECT 1 FROM (SELECT ppgg, txm FROM sp ORDER BY id LIMIT %1)\n"_s
                              .arg(ProbeRows)
                          + conditions.join(u'\n') + u"\nLIMIT %1)"_s.arg(Dataset::FetchBatch);
    return DM1->ADOC1.scalar(probe).toInt() >= Dataset::FetchBatch;
}

void categoryClick(PickerPanel *panel, QTreeWidgetItem *node)
{
    const QStringList lines = CategoryTree::statementFor(node);
    if (lines.isEmpty())
        return;
    // Emptying the boxes would search all goods only to be replaced at once: skip that.
    panel->clearSearch();
    DM1->AQsp1->reopen(lines);
}
} // namespace GoodsSearch
