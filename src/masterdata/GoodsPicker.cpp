/*
 * Lets the user pick one goods row, narrowed by name, by code or by a category tree node.
 * statement hands the two search texts to GoodsSearch. A node click goes to
 * GoodsSearch::categoryClick with the search panel, and focus then moves to the grid. select sends
 * the current row through picked and closes the picker. setColumnVisible lets the opener hide
 * columns by their position in the order added here.
 */
#include "GoodsPicker.h"
#include "logic/GoodsNames.h"
#include "CategoryTree.h"
#include "GoodsSearch.h"
#include "GoodsDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

GoodsPicker::GoodsPicker(QWidget *parent)
    : SearchPicker(parent, u"TFsp2"_s, u"选择商品资料"_s, DM1->goodsModel, {u"按商品名称查询"_s, u"Edit2"_s},
                   {u"按商品编码查询"_s, u"Edit3"_s}, u"没有商品可选择！"_s)
{
    GoodsNames::of(*DM1).prepare();
    // search1 is the name box because the name spec is passed first to SearchPicker; GiftPicker
    // gives the order the other way round.
    nameSearch = panel->search1;
    codeSearch = panel->search2;
    categoryTree = new CategoryTree(this, 170);
    body()->insertWidget(0, categoryTree);
    connect(categoryTree, &CategoryTree::nodeClicked, this, [this](QTreeWidgetItem *node) {
        guarded([this, node] { showCategory(node); });
    });

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    grid->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 43, centre);
    grid->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    grid->addColumn(u"jj"_s, u"采购单价"_s, 70, right);
    grid->addColumn(u"kcjg"_s, u"库存单价"_s, 70, right);
    grid->addColumn(u"ms"_s, u"商品描述"_s, 200);
    grid->addColumn(u"bz"_s, u"备注"_s, 200);
    grid->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    grid->addColumn(u"lb"_s, u"类别"_s, 130);

    categoryTree->Treerefresh();
}

void GoodsPicker::setColumnVisible(int position, bool visible)
{
    // Positions outside the columns are ignored; a valid one is mapped to its column's field, e.g.
    // 3 gives kcsl in the order added above.
    if (position >= 0 && position < grid->columns().size())
        grid->setColumnVisible(grid->columns().at(position).field, visible);
}

Query GoodsPicker::statement() const { return GoodsSearch::statement(nameSearch->text(), codeSearch->text()); }

void GoodsPicker::showCategory(QTreeWidgetItem *node)
{
    GoodsSearch::categoryClick(panel, node);
    // After the category is applied, the grid takes the focus so the keys move through the list.
    grid->setFocus();
}

void GoodsPicker::select()
{
    const Dataset *sp = dataset();
    // price comes from jj and cost from kcjg; the other columns are not passed on.
    emit picked({sp->text(u"txm"_s), sp->text(u"ppgg"_s), sp->text(u"dw"_s), sp->text(u"jj"_s), sp->text(u"kcjg"_s)});
    accept();
}

void GoodsPicker::add()
{
    // forAdd returns a new dialog; the unique_ptr deletes it once the modal run ends.
    std::unique_ptr<GoodsDialog> dlg(GoodsDialog::forAdd(this));
    Modal::run(dlg.get());
}
