#include "GoodsPicker.h"
#include "logic/GoodsNames.h"
#include "CategoryTree.h"
#include "GoodsSearch.h"
#include "GoodsDialog.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Selection.h"
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

GoodsPicker::GoodsPicker(QWidget *parent)
    : SearchPicker(parent, u"TFsp2"_s, u"选择商品资料"_s, DM1->goodsModel, {u"按商品名称查询"_s, u"Edit2"_s},
                   {u"按商品编码查询"_s, u"Edit3"_s}, u"没有商品可选择！"_s)
{
    GoodsNames::of(*DM1).prepare();
    Edit2 = panel->search1;
    Edit3 = panel->search2;
    TreeView1 = new CategoryTree(this, 170);
    body()->insertWidget(0, TreeView1);
    connect(TreeView1, &CategoryTree::nodeClicked, this, [this](QTreeWidgetItem *node) {
        guarded([this, node] { TreeView1Click(node); });
    });

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 43, centre);
    DBGrid1->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    DBGrid1->addColumn(u"jj"_s, u"采购单价"_s, 70, right);
    DBGrid1->addColumn(u"kcjg"_s, u"库存单价"_s, 70, right);
    DBGrid1->addColumn(u"ms"_s, u"商品描述"_s, 200);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    DBGrid1->addColumn(u"lb"_s, u"类别"_s, 130);

    TreeView1->Treerefresh();
}

void GoodsPicker::setColumnVisible(int position, bool visible)
{
    if (position >= 0 && position < DBGrid1->columns().size())
        DBGrid1->setColumnVisible(DBGrid1->columns().at(position).field, visible);
}

Query GoodsPicker::statement() const { return GoodsSearch::statement(Edit2->text(), Edit3->text()); }

void GoodsPicker::TreeView1Click(QTreeWidgetItem *node)
{
    GoodsSearch::categoryClick(panel, node);
    DBGrid1->setFocus();
}

void GoodsPicker::select()
{
    Dataset *sp = dataset();
    const QString t = tag();
    if (t == u"tjcg"_s)
        Selection::write(t, {{u"Edit4"_s, sp->text(u"txm"_s)}, {u"Edit5"_s, sp->text(u"ppgg"_s)},
                             {u"Edit6"_s, sp->text(u"dw"_s)}, {u"Edit7"_s, sp->text(u"jj"_s)}});
    else if (t == u"tjrk"_s || t == u"tjck"_s)
        Selection::write(t, {{u"Edit4"_s, sp->text(u"txm"_s)}, {u"Edit5"_s, sp->text(u"ppgg"_s)},
                             {u"Edit6"_s, sp->text(u"dw"_s)}, {u"Edit7"_s, sp->text(u"kcjg"_s)}});
    else if (t == u"xgkc2"_s)
        Selection::write(t, {{u"Edit5"_s, sp->text(u"txm"_s)}, {u"Edit6"_s, sp->text(u"ppgg"_s)},
                             {u"Edit7"_s, sp->text(u"dw"_s)}});
    accept();
}

void GoodsPicker::add()
{
    std::unique_ptr<GoodsDialog> dlg(GoodsDialog::forAdd(this));
    Modal::run(dlg.get());
}

void GoodsPicker::closing()
{
    const QString t = tag();
    if (t == u"tjcg"_s || t == u"xgkc2"_s)
        Selection::write(t, {{u"sao"_s, u"sao"_s}});
}
