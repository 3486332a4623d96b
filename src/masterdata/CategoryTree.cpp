/*
 * Builds the goods category tree: a root "全部类别" with one child per row of the categories dataset.
 * It turns a clicked node into a goods query. Clicks are passed on as nodeClicked only when they
 * leave a node selected.
 */
#include "CategoryTree.h"
#include "ui/Glyphs.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Form.h"
#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

CategoryTree::CategoryTree(QWidget *parent, int width) : QTreeWidget(parent)
{
    setObjectName(u"TreeView1"_s);
    setHeaderHidden(true);
    setColumnCount(1);
    setFixedWidth(width);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click that ends with the item not selected emits nothing.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->isSelected())
            emit nodeClicked(item);
    });
}

void CategoryTree::Treerefresh()
{
    // Old nodes are dropped before rebuilding, so repeated calls do not duplicate entries.
    clear();
    // Image 0 for every node; the categories show image 1, and image 2 while selected.
    const QIcon image0 = Glyphs::icon(u"go-home"_s);
    QIcon category;
    category.addPixmap(Glyphs::icon(u"folder"_s).pixmap(16), QIcon::Normal);
    category.addPixmap(Glyphs::icon(u"folder-open"_s).pixmap(16), QIcon::Selected);
    auto *root = new QTreeWidgetItem(this, QStringList{AllCategories});
    root->setIcon(0, image0);
    Dataset *lb = DM1->categories;
    // Closing and reopening rereads the categories, so rows added since the last open are
    // included.
    lb->close();
    lb->open();
    const int col = lb->fieldIndex(u"lb"_s);
    for (int r = 0; r < lb->recordCount(); ++r) {
        auto *node = new QTreeWidgetItem(root, QStringList{Dataset::toText(lb->valueAt(r, col))});
        node->setIcon(0, category);
    }
    expandAll();
}

Query CategoryTree::statementFor(const QTreeWidgetItem *node)
{
    // A null node gives an empty Query, not one for all goods.
    if (!node)
        return {};
    Query q(u"select * from sp"_s);
    // The root is recognised by having no parent and the AllCategories text. A child named the
    // same still filters: clicking 饮料 gives "select * from sp where lb=?" with 饮料.
    if (!(node->parent() == nullptr && node->text(0) == AllCategories))
        q.add(u"where lb=?"_s, {node->text(0)});
    return q;
}
