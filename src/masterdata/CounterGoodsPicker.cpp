#include "CounterGoodsPicker.h"
#include "logic/GoodsNames.h"
#include "CategoryTree.h"
#include "GoodsSearch.h"
#include "SalesLineSink.h"
#include "GoodsDialog.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "sales/logic/SalesBill.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/PickerPanel.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QPointer<CounterGoodsPicker> counterGoodsPicker;

CounterGoodsPicker::CounterGoodsPicker(QWidget *parent) : ChildWindow(u"TFsp3"_s, u"选择商品资料"_s, parent)
{
    counterGoodsPicker = this;
    GoodsNames::of(*DM1).prepare();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    setAutoFillBackground(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto *body = new QHBoxLayout;
    TreeView1 = new CategoryTree(this, 170);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setDataSource(DM1->goodsModel);
    body->addWidget(TreeView1);
    body->addWidget(DBGrid1, 1);
    v->addLayout(body, 1);
    panel = new PickerPanel(this, DBGrid1, {u"按商品名称查询"_s, u"Edit2"_s}, {u"按商品编码查询"_s, u"Edit3"_s},
                            u"没有商品可选择！"_s);
    v->addWidget(panel);
    Edit2 = panel->search1;
    Edit3 = panel->search2;
    cha = panel->cha;
    xuan = panel->xuan;
    xin = panel->xin;
    guan = panel->guan;
    panel->statement = [this] { return GoodsSearch::statement(Edit2->text(), Edit3->text()); };
    panel->select = [this] { xuanClick(); };
    panel->add = [this] { xinClick(); };
    panel->bindKeys(m_keys);
    connect(guan, &QPushButton::clicked, this, &QWidget::close);
    connect(TreeView1, &CategoryTree::nodeClicked, this, [this](QTreeWidgetItem *node) {
        Form::guarded([this, node] { TreeView1Click(node); });
    });

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 43, centre);
    DBGrid1->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    DBGrid1->addColumn(u"xj"_s, u"销售单价"_s, 70, right);
    DBGrid1->addColumn(u"jfjs"_s, u"积分基数"_s, 70, right);
    DBGrid1->addColumn(u"ms"_s, u"商品描述"_s, 200);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    DBGrid1->addColumn(u"lb"_s, u"类别"_s, 130);
    DBGrid1->setRedRows([](Dataset *ds, int row) {
        return Dataset::toText(ds->valueAt(row, ds->fieldIndex(u"ztbj"_s))) == u"不打折"_s;
    });
    resize(900, 460);

    TreeView1->Treerefresh();
}

void CounterGoodsPicker::openWindow() { showSingle(counterGoodsPicker); }

void CounterGoodsPicker::FormShow()
{
    panel->clearSearch();
    cha->click();
    Edit2->setFocus();
}

void CounterGoodsPicker::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

void CounterGoodsPicker::TreeView1Click(QTreeWidgetItem *node)
{
    GoodsSearch::categoryClick(panel, node);
    DBGrid1->setFocus();
}

void CounterGoodsPicker::xuanClick()
{
    SalesLineSink *bill = SalesLineSink::current();
    if (!bill) {
        // The picker only serves an open sales bill.
        Msg::warning(u"请先打开销售单！"_s);
        return;
    }
    bill->addGoods(SalesBill::goodsOf(*DM1->goods));
}

void CounterGoodsPicker::xinClick()
{
    std::unique_ptr<GoodsDialog> dlg(GoodsDialog::forAdd(this));
    Modal::run(dlg.get());
}
