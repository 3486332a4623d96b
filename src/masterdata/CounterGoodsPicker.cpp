/*
 * A child window listing goods from the goods model beside a category tree. A PickerPanel handles
 * the name and code searches and the select and add buttons. Its statement, select and add
 * callbacks call back into this window. Select adds the current goods row to the open sales bill
 * through SalesLineSink. The window records itself in counterGoodsPicker, so openWindow can bring
 * the same instance forward.
 */
#include "CounterGoodsPicker.h"
#include "logic/GoodsNames.h"
#include "CategoryTree.h"
#include "GoodsSearch.h"
#include "SalesLineSink.h"
#include "GoodsDialog.h"
#include "data/Dataset.h"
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
    // The global is set here, in the constructor, so openWindow's showSingle finds this window
    // while it exists.
    counterGoodsPicker = this;
    GoodsNames::of(*DM1).prepare();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    setAutoFillBackground(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto *body = new QHBoxLayout;
    categoryTree = new CategoryTree(this, 170);
    grid = new DbGrid(this);
    grid->setDataSource(DM1->goodsModel);
    body->addWidget(categoryTree);
    body->addWidget(grid, 1);
    v->addLayout(body, 1);
    panel = new PickerPanel(this, grid, {u"按商品名称查询"_s, u"Edit2"_s}, {u"按商品编码查询"_s, u"Edit3"_s},
                            u"没有商品可选择！"_s);
    v->addWidget(panel);
    nameSearch = panel->search1;
    codeSearch = panel->search2;
    cha = panel->cha;
    xuan = panel->xuan;
    xin = panel->xin;
    guan = panel->guan;
    // Each search takes both edits' current text, so a name and a code narrow the list together.
    panel->statement = [this] { return GoodsSearch::statement(nameSearch->text(), codeSearch->text()); };
    panel->select = [this] { xuanClick(); };
    panel->add = [this] { xinClick(); };
    // The panel's keys go into m_keys, which keyPressEvent consults before the base class.
    panel->bindKeys(m_keys);
    connect(guan, &QPushButton::clicked, this, &QWidget::close);
    connect(categoryTree, &CategoryTree::nodeClicked, this, [this](QTreeWidgetItem *node) {
        Form::guarded([this, node] { showCategory(node); });
    });

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    grid->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 43, centre);
    grid->addColumn(u"kcsl"_s, u"库存数量"_s, 70, right);
    grid->addColumn(u"xj"_s, u"销售单价"_s, 70, right);
    grid->addColumn(u"jfjs"_s, u"积分基数"_s, 70, right);
    grid->addColumn(u"ms"_s, u"商品描述"_s, 200);
    grid->addColumn(u"bz"_s, u"备注"_s, 200);
    grid->addColumn(u"ztbj"_s, u"打折标记"_s, 70, right);
    grid->addColumn(u"lb"_s, u"类别"_s, 130);
    // A row whose ztbj reads 不打折 is drawn red. The column index is looked up on each call.
    grid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toText(ds->valueAt(row, ds->fieldIndex(u"ztbj"_s))) == u"不打折"_s;
    });
    resize(900, 460);

    // The tree is built once, after the grid exists, so later categories need a new window.
    categoryTree->Treerefresh();
}

void CounterGoodsPicker::openWindow() { showSingle(counterGoodsPicker); }

void CounterGoodsPicker::FormShow()
{
    // Searches are cleared before cha runs the statement, so each show starts from the unfiltered
    // list.
    panel->clearSearch();
    cha->click();
    nameSearch->setFocus();
}

void CounterGoodsPicker::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

void CounterGoodsPicker::showCategory(QTreeWidgetItem *node)
{
    GoodsSearch::categoryClick(panel, node);
    grid->setFocus();
}

void CounterGoodsPicker::xuanClick()
{
    // Without a bill to receive the line, nothing is added.
    SalesLineSink *bill = SalesLineSink::current();
    if (!bill) {
        // The picker only serves an open sales bill.
        Msg::warning(u"请先打开销售单！"_s);
        return;
    }
    // The line is built from the goods dataset's current row, the one shown selected in the grid.
    bill->addGoods(SalesBill::goodsOf(*DM1->goods));
}

void CounterGoodsPicker::xinClick()
{
    // The dialog is owned here and destroyed when this method returns, after the modal run ends.
    std::unique_ptr<GoodsDialog> dlg(GoodsDialog::forAdd(this));
    Modal::run(dlg.get());
}
