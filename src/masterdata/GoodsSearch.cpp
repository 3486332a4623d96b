#include "GoodsSearch.h"
#include "CategoryTree.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "logic/GoodsNames.h"
#include "ui/Conditions.h"
#include "ui/PickerPanel.h"
#include "ui/TypedSearch.h"

using namespace Qt::StringLiterals;

namespace GoodsSearch {
namespace {
TypedSearch &typed()
{
    static TypedSearch goods(u"sp"_s, u"ppgg, txm"_s);
    return goods;
}
} // namespace

Query statement(const QString &name, const QString &code)
{
    Conditions c;
    c.like(u"ppgg"_s, name).like(u"txm"_s, code);
    const Query where = c.query({});
    if (name.isEmpty() && code.isEmpty())
        return typed().inEntryOrder(where);
    const auto n = GoodsNames::of(*DM1).countAmongFirst(name, code, TypedSearch::ProbeRows, Dataset::FetchBatch);
    const bool common = n ? *n >= Dataset::FetchBatch : typed().common(where, {name, code});
    if (common)
        return typed().inEntryOrder(where);
    // A rarer text: only the goods that hold it are read, found in the names kept in
    // memory (or, until those are read, by the engine through the narrow name index).
    if (GoodsNames::plain(name) && GoodsNames::plain(code))
        return Query({u"SELECT * FROM sp where id in (SELECT id FROM goods_found(?, ?))"_s, u"order by id"_s},
                     {name, code});
    return typed().throughIds(where);
}

bool isCommon(const Query &conditions) { return typed().isCommon(conditions); }

void categoryClick(PickerPanel *panel, QTreeWidgetItem *node)
{
    const Query q = CategoryTree::statementFor(node);
    if (q.lines.isEmpty())
        return;
    // Emptying the boxes would search all goods only to be replaced at once: skip that.
    panel->clearSearch();
    DM1->goods->reopen(q);
}
} // namespace GoodsSearch
