#pragma once
#include "data/Query.h"
#include <QStringList>

class CategoryTree;
class PickerPanel;
class QTreeWidgetItem;

// What the two goods pickers share: the search of their boxes, and the tree click that
// empties the boxes and lists a category.
namespace GoodsSearch {
// All goods, or those whose name and code contain the texts, in entry order: a text many
// of the first goods hold is read in entry order, a rarer one found by goods_found (in the
// names kept in memory, see GoodsNames).
Query statement(const QString &name, const QString &code);
// Whether a fetch batch of matches lies among the first goods in entry order, for the
// conditions (see TypedSearch).
bool isCommon(const Query &conditions);
// The boxes emptied (without searching again) and goods reopened on the node's goods.
void categoryClick(PickerPanel *panel, QTreeWidgetItem *node);
} // namespace GoodsSearch
