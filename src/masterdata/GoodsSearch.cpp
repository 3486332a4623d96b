#include "GoodsSearch.h"
#include "CategoryTree.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "ui/Conditions.h"
#include "ui/PickerPanel.h"

using namespace Qt::StringLiterals;

namespace GoodsSearch {
QStringList statement(const QString &name, const QString &code)
{
    Conditions c;
    c.like(u"ppgg"_s, name).like(u"txm"_s, code);
    if (name.isEmpty() && code.isEmpty())
        return QStringList{u"SELECT * FROM sp"_s} + c.lines() + QStringList{u"order by id"_s};
    // A search scans the narrow name and code index rather than every goods row, then
    // reads just the rows that match: the first search of a session is fast as well.
    return QStringList{u"SELECT * FROM sp where id in (SELECT id FROM sp"_s} + c.lines()
           + QStringList{u")"_s, u"order by id"_s};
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
