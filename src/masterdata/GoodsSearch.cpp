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
    return QStringList{u"SELECT * FROM sp"_s} + c.lines() + QStringList{u"order by id"_s};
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
