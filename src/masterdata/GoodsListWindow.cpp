/*
 * Shows the goods catalogue from table sp with a category tree to its left. Clicking a node
 * requeries the list with that node's statement. The toolbar opens the picture viewer, import,
 * entry, query, label and print dialogs on the same dataset, and they act on its current row. The
 * popup items rewrite the ztbj flag that colours rows red. The status bar shows the record count.
 */
#include "GoodsListWindow.h"
#include "CategoryTree.h"
#include "GoodsQueryDialog.h"
#include "GoodsDialog.h"
#include "GoodsPictureViewer.h"
#include "admin/ImportDialog.h"
#include "data/Dataset.h"
#include "print/LabelSetup.h"
#include "print/ListLayout.h"
#include "print/GridExport.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<GoodsListWindow> goodsListWindow;

namespace {
// One constant serves both the red-row test and markNoDiscount, so the colour and the flag stay in
// step.
const QString NoDiscount = u"不打折"_s;
}

GoodsListWindow::GoodsListWindow(QWidget *parent) : ListWindow(u"TFsp1"_s, u"商品资料"_s, DM1->goods, DM1->goodsModel, parent)
{
    // Set during construction so that openWindow's showSingle finds this window while it exists.
    goodsListWindow = this;
    addLegend(Qt::red, u"Shape1"_s, u"不打折商品"_s, QString());   // the red rows

    pictureButton = addTool(u"SBpic"_s, u"看图"_s, [this] { showPicture(); });
    importButton = addTool(u"SB33"_s, u"导入"_s,
                   [this] { ImportDialog::openFor(this, u"导入商品资料"_s, u"sp"_s, u"商品资料.xls"_s); });
    addButton = addTool(u"SB44"_s, u"新增"_s, [this] { addNew(); });
    modifyButton = addTool(u"SB55"_s, u"修改"_s, [this] { modifySelected(); });
    deleteButton = addTool(u"SB66"_s, u"删除"_s, [this] { deleteSelected(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] { openQuery(); });
    labelsButton = addTool(u"SBbq"_s, u"打印标签"_s, [this] { LabelSetup::forGoods(this, grid); });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printRows(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportRows(); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    // Put first in body(), ahead of the grid.
    categoryTree = new CategoryTree(this, 140);
    body()->insertWidget(0, categoryTree);
    // A node click runs through Form::guarded, like the picker's tree.
    connect(categoryTree, &CategoryTree::nodeClicked, this,
            [this](QTreeWidgetItem *node) { Form::guarded([this, node] { showCategory(node); }); });

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    grid->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 62, centre);
    grid->addColumn(u"jj"_s, u"采购单价"_s, 70, right);
    grid->addColumn(u"xj"_s, u"销售单价"_s, 70, right);
    grid->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    grid->addColumn(u"kcjg"_s, u"库存单价"_s, 80, right);
    grid->addColumn(u"kcje"_s, u"库存金额"_s, 80, right);
    grid->addColumn(u"slt"_s, u"数量提成"_s, 70, right);
    grid->addColumn(u"jet"_s, u"金额提成"_s, 70, right);
    grid->addColumn(u"jfjs"_s, u"积分基数"_s, 70, right);
    grid->addColumn(u"ms"_s, u"商品描述"_s, 200);
    grid->addColumn(u"bz"_s, u"备注"_s, 200);
    grid->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    grid->addColumn(u"lb"_s, u"类别"_s, 130);
    grid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toText(ds->valueAt(row, ds->fieldIndex(u"ztbj"_s))) == NoDiscount;
    });
    // Labels print for the rows selected (Ctrl, Shift) as well as for every row shown.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    noDiscountItem = addPopupItem(u"N3"_s, u"改标记：不打折"_s, [this] { markNoDiscount(); });
    discountItem = addPopupItem(u"N4"_s, u"改标记：打折"_s, [this] { markDiscount(); });

    // Panel 0 is the caption, panel 1 the record count and panel 2 is empty.
    setStatusPanels({u"记录数："_s, u"0"_s, QString()}, {80, 80, 0});
    setCloseButton(closeButton);
    setModifyButton(modifyButton);
    resize(1000, 600);

    // FormCreate: the tree is built once, here.
    categoryTree->Treerefresh();
}

void GoodsListWindow::openWindow() { showSingle(goodsListWindow); }

// Every gift is replaced by every goods row in id order when the window shows.
void GoodsListWindow::FormShow() { requery({u"SELECT * FROM sp"_s, u"order by id"_s}); }

void GoodsListWindow::showCategory(QTreeWidgetItem *node)
{
    // A node that yields no statement lines leaves the list as it is.
    const Query q = CategoryTree::statementFor(node);
    if (!q.lines.isEmpty())
        requery(q);
}

void GoodsListWindow::showPicture()
{
    if (!guardData(u"没有数据可看图，请先查询！"_s))
        return;
    GoodsPictureViewer viewer(GoodsRows::Goods, this);
    Modal::run(&viewer);
}

void GoodsListWindow::addNew()
{
    // forAdd returns a new dialog; the unique_ptr deletes it when the modal run ends.
    std::unique_ptr<GoodsDialog> dlg(GoodsDialog::forAdd(this));
    Modal::run(dlg.get());
}

void GoodsListWindow::modifySelected()
{
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    auto dlg = std::make_unique<GoodsDialog>(this);
    dlg->setWindowTitle(u"修改商品资料"_s);
    dlg->setMode(EntryDialog::Mode::Modify);
    dlg->fieldMap().fill(*dataset());
    Modal::run(dlg.get());
}

void GoodsListWindow::deleteSelected()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    // Deletes only the current row, then updates the count panel.
    if (!Msg::confirm(u"确定要删除此商品么？\n\n一旦删除，对应的库存资料也会删除  "_s))
        return;
    dataset()->deleteCurrent();
    showCount();
}

void GoodsListWindow::openQuery()
{
    GoodsQueryDialog dlg(GoodsRows::Goods, this);
    // Links the dialog to this list before it runs so its result comes back here.
    dlg.setList(this);
    Modal::run(&dlg);
}

void GoodsListWindow::printRows()
{
    createListLayouts();   // made at start; here only when the window runs on its own
    printList(goodsListLayout, {.dataset = dataset()});
}

void GoodsListWindow::exportRows() { exportList(grid); }

void GoodsListWindow::markNoDiscount()
{
    if (!guardData(u"没有商品可修改！"_s))
        return;
    Dataset *sp = dataset();
    // A row already flagged "不打折" is left unwritten, with a warning.
    if (sp->text(u"ztbj"_s) == NoDiscount) {
        Msg::warning(u"“不打折”标记，无须修改！"_s);
        return;
    }
    // The flag is written to the current row through edit, setField and post, and the red-row test
    // reads it back from ztbj.
    sp->edit();
    sp->setField(u"ztbj"_s, NoDiscount);
    sp->post();
}

void GoodsListWindow::markDiscount()
{
    if (!guardData(u"没有商品可修改！"_s))
        return;
    Dataset *sp = dataset();
    // Unlike markNoDiscount, this writes "打折" whatever the current flag is.
    sp->edit();
    sp->setField(u"ztbj"_s, u"打折"_s);
    sp->post();
}
