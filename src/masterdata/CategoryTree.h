#pragma once
#include "data/Query.h"
#include <QTreeWidget>

class Dataset;

// The goods category tree of the goods list and the goods pickers (TreeView1): the root
// "全部类别" and one node per row of the category table, built once when the window is
// created (Treerefresh); categories added later show after the window is reopened.
class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    static inline const QString AllCategories = QStringLiteral("全部类别");

    explicit CategoryTree(QWidget *parent = nullptr, int width = 140);
    // Empties the tree and rebuilds it from categories, reopened with whatever statement it holds.
    void Treerefresh();
    // The statement of a click on a node: all goods for the root, else those of the
    // category (no ordering line). Empty when no node is selected.
    static Query statementFor(const QTreeWidgetItem *node);

signals:
    // A click that leaves a node selected.
    void nodeClicked(QTreeWidgetItem *node);
};
