#pragma once
#include <QStringList>

class CategoryTree;
class PickerPanel;
class QTreeWidgetItem;

// What the two goods pickers share: the search of their boxes, and the tree click that
// empties the boxes and lists a category.
namespace GoodsSearch {
// "SELECT * FROM sp", "where ppgg like '%name%'", "and txm like '%code%'", "order by id".
QStringList statement(const QString &name, const QString &code);
// The boxes emptied (without searching again) and AQsp1 reopened on the node's goods.
void categoryClick(PickerPanel *panel, QTreeWidgetItem *node);
} // namespace GoodsSearch
