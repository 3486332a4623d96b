#include "GoodsListWindow.h"
#include "CategoryTree.h"
#include "GoodsQueryDialog.h"
#include "GoodsDialog.h"
#include "GoodsPictureViewer.h"
#include "admin/ImportDialog.h"
#include "data/dataset/Dataset.h"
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
const QString NoDiscount = u"不打折"_s;
}

GoodsListWindow::GoodsListWindow(QWidget *parent) : ListWindow(u"TFsp1"_s, u"商品资料"_s, DM1->goods, DM1->goodsModel, parent)
{
    goodsListWindow = this;
    // The legend of the red rows.
    auto *legend = new QWidget;
    auto *lh = new QHBoxLayout(legend);
    lh->setContentsMargins(0, 0, 8, 0);
    auto *shape = new QLabel(legend);
    shape->setObjectName(u"Shape1"_s);
    shape->setFixedSize(12, 12);
    shape->setStyleSheet(u"background: red;"_s);
    lh->addWidget(shape);
    lh->addWidget(new QLabel(u"不打折商品"_s, legend));
    addToPanel(legend);

    SBpic = addTool(u"SBpic"_s, u"看图"_s, [this] { SBpicClick(); });
    SB33 = addTool(u"SB33"_s, u"导入"_s,
                   [this] { ImportDialog::openFor(this, u"导入商品资料"_s, u"sp"_s, u"商品资料.xls"_s); });
    SB44 = addTool(u"SB44"_s, u"新增"_s, [this] { SB44Click(); });
    SB55 = addTool(u"SB55"_s, u"修改"_s, [this] { SB55Click(); });
    SB66 = addTool(u"SB66"_s, u"删除"_s, [this] { SB66Click(); });
    SB77 = addTool(u"SB77"_s, u"查询"_s, [this] { SB77Click(); });
    SBbq = addTool(u"SBbq"_s, u"打印标签"_s, [this] { LabelSetup::forGoods(this, DBGrid1); });
    SB88 = addTool(u"SB88"_s, u"打印"_s, [this] { SB88Click(); });
    SB99 = addTool(u"SB99"_s, u"导出"_s, [this] { SB99Click(); });
    SB100 = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    TreeView1 = new CategoryTree(this, 140);
    body()->insertWidget(0, TreeView1);
    connect(TreeView1, &CategoryTree::nodeClicked, this,
            [this](QTreeWidgetItem *node) { Form::guarded([this, node] { TreeView1Click(node); }); });

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 62, centre);
    DBGrid1->addColumn(u"jj"_s, u"采购单价"_s, 70, right);
    DBGrid1->addColumn(u"xj"_s, u"销售单价"_s, 70, right);
    DBGrid1->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    DBGrid1->addColumn(u"kcjg"_s, u"库存单价"_s, 80, right);
    DBGrid1->addColumn(u"kcje"_s, u"库存金额"_s, 80, right);
    DBGrid1->addColumn(u"slt"_s, u"数量提成"_s, 70, right);
    DBGrid1->addColumn(u"jet"_s, u"金额提成"_s, 70, right);
    DBGrid1->addColumn(u"jfjs"_s, u"积分基数"_s, 70, right);
    DBGrid1->addColumn(u"ms"_s, u"商品描述"_s, 200);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    DBGrid1->addColumn(u"lb"_s, u"类别"_s, 130);
    DBGrid1->setRedRows([](Dataset *ds, int row) {
        return Dataset::toText(ds->valueAt(row, ds->fieldIndex(u"ztbj"_s))) == NoDiscount;
    });
    // Labels print for the rows selected (Ctrl, Shift) as well as for every row shown.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    N2 = PopupMenu1->addAction(u"删除"_s);
    N2->setObjectName(u"N2"_s);
    N3 = PopupMenu1->addAction(u"改标记：不打折"_s);
    N3->setObjectName(u"N3"_s);
    N4 = PopupMenu1->addAction(u"改标记：打折"_s);
    N4->setObjectName(u"N4"_s);
    connect(N2, &QAction::triggered, SB66, &QToolButton::click);
    connect(N3, &QAction::triggered, this, [this] { Form::guarded([this] { N3Click(); }); });
    connect(N4, &QAction::triggered, this, [this] { Form::guarded([this] { N4Click(); }); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    setStatusPanels({u"记录数："_s, u"0"_s, QString()}, {80, 80, 0});
    setCloseButton(SB100);
    setModifyButton(SB55);
    resize(1000, 600);

    // FormCreate: the tree is built once, here.
    TreeView1->Treerefresh();
}

void GoodsListWindow::openWindow() { showSingle(goodsListWindow); }

void GoodsListWindow::FormShow() { requery({u"SELECT * FROM sp"_s, u"order by id"_s}); }

void GoodsListWindow::TreeView1Click(QTreeWidgetItem *node)
{
    const Query q = CategoryTree::statementFor(node);
    if (!q.lines.isEmpty())
        requery(q);
}

void GoodsListWindow::SBpicClick()
{
    if (!guardData(u"没有数据可看图，请先查询！"_s))
        return;
    GoodsPictureViewer viewer(this);
    viewer.showRowOf(u"sp"_s);
    Modal::run(&viewer);
}

void GoodsListWindow::SB44Click()
{
    std::unique_ptr<GoodsDialog> dlg(GoodsDialog::forAdd(this));
    Modal::run(dlg.get());
}

void GoodsListWindow::SB55Click()
{
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    auto dlg = std::make_unique<GoodsDialog>(this);
    dlg->setWindowTitle(u"修改商品资料"_s);
    dlg->setMode(EntryDialog::Mode::Modify);
    dlg->fieldMap().fill(*dataset());
    Modal::run(dlg.get());
}

void GoodsListWindow::SB66Click()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此商品么？\n\n一旦删除，对应的库存资料也会删除  "_s))
        return;
    dataset()->deleteCurrent();
    showCount();
}

void GoodsListWindow::SB77Click()
{
    GoodsQueryDialog dlg(this);
    dlg.ST1->setText(u"sp"_s);
    dlg.setList(this);
    Modal::run(&dlg);
}

void GoodsListWindow::SB88Click()
{
    createListLayouts();   // made at start; here only when the window runs on its own
    printList(goodsListLayout, {.dataset = dataset()});
}

void GoodsListWindow::SB99Click() { exportList(DBGrid1); }

void GoodsListWindow::N3Click()
{
    if (!guardData(u"没有商品可修改！"_s))
        return;
    Dataset *sp = dataset();
    if (sp->text(u"ztbj"_s) == NoDiscount) {
        Msg::warning(u"“不打折”标记，无须修改！"_s);
        return;
    }
    sp->edit();
    sp->setField(u"ztbj"_s, NoDiscount);
    sp->post();
}

void GoodsListWindow::N4Click()
{
    if (!guardData(u"没有商品可修改！"_s))
        return;
    Dataset *sp = dataset();
    sp->edit();
    sp->setField(u"ztbj"_s, u"打折"_s);
    sp->post();
}
