/*
 * Builds the one list window behind purchases, other stock-in and other stock-out from a design
 * chosen by kind, and routes add, modify, unaudit and query to dialogs. The design picks the
 * dataset, model, columns, legend and print title. entry() supplies each kind's own dialog, which
 * is titled 新增 or 修改 plus the caption and run modally. Unaudit goes through StockPostings for the
 * current row, then refreshes the dataset.
 */
#include "StockMoveList.h"
#include "StockEntry.h"
#include "StockMoveQueryDialog.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "print/ListLayout.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;
using StockPostings::Kind;

namespace {
// Purchases differ from the other two kinds in four ways: the ninth column (supplier ghs instead
// of type lx), a red legend for negative quantities, red rows for returns, and the print title.
// For every kind, the sums of sl and je go to panels 2 and 4.
GoodsLineList::Design designOf(Kind kind, const QString &name, const QString &caption)
{
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const bool purchase = kind == Kind::Purchase;
    GoodsLineList::Design d{
        .name = name,
        .caption = caption,
        .dataset = StockPostings::listOf(*DM1, kind),
        .source = purchase ? DM1->purchasesModel : kind == Kind::StockIn ? DM1->stockInsModel : DM1->stockOutsModel,
        .traits = {.table = StockPostings::tableOf(kind), .sums = {u"sl"_s, u"je"_s}, .sumPanels = {2, 4}},
        .legendColour = purchase ? QColor(Qt::red) : Fonts::unaudited(),
        .legendShape = purchase ? u"Shape2"_s : u"Shape1"_s,
        .legendText = purchase ? u"数量＜0：采购退货"_s : u"未审核数据"_s,
        .columns = {{u"shbj"_s, u"审核"_s, 60, centre},
                    {u"rq"_s, u"日期"_s, 80, centre},
                    {u"txm"_s, u"编码"_s, 110, centre},
                    {u"ppgg"_s, u"商品名称"_s, 230, left},
                    {u"dw"_s, u"单位"_s, 40, centre},
                    {u"sl"_s, u"数量"_s, 70, right},
                    {u"jg"_s, u"单价"_s, 70, right},
                    {u"je"_s, u"金额"_s, 90, right},
                    purchase ? GoodsLineList::Column{u"ghs"_s, u"厂商"_s, 200, left}
                             : GoodsLineList::Column{u"lx"_s, u"类型"_s, 150, left},
                    {u"jsr"_s, u"经办人"_s, 80, left},
                    {u"bz"_s, u"备注"_s, 200, left}},
        .returnsInRed = purchase,
        .shownText = u"默认显示当天数据"_s,
        .wide = true,
        .layout = &stockLinesLayout,
        .printTitle = purchase ? u"采购明细表"_s : kind == Kind::StockIn ? u"其他入库明细表"_s : u"其他出库明细表"_s,
    };
    return d;
}
} // namespace

StockMoveList::StockMoveList(Kind kind, const QString &name, const QString &caption, QWidget *parent)
    : GoodsLineList(designOf(kind, name, caption), parent), m_kind(kind), m_caption(caption)
{
}

void StockMoveList::addRow()
{
    // A fresh dialog each time, owned by this unique_ptr and destroyed when the method returns
    // after the modal run.
    auto dlg = entry();
    dlg->setWindowTitle(u"新增"_s + m_caption);
    dlg->startAdd();
    Modal::run(dlg.get());
}

void StockMoveList::modifyRow()
{
    auto dlg = entry();
    dlg->setWindowTitle(u"修改"_s + m_caption);
    dlg->startModify();
    Modal::run(dlg.get());
}

void StockMoveList::unauditRow()
{
    // The posting of the current row is taken back. Only an already unaudited row is refused, with
    // a warning; every other outcome falls through to the refresh.
    if (StockPostings::unaudit(*DM1, m_kind, dataset()->currentRowid()) == StockPostings::Unaudit::AlreadyUnaudited) {
        Msg::warning(u"数据已经反审！"_s);
        return;
    }
    // Reloads the list only if the dataset reports it outdated, so the row shows its new audit
    // state.
    dataset()->refreshIfOutdated();
}

void StockMoveList::openQuery()
{
    StockMoveQueryDialog dlg(this);
    Modal::run(&dlg);
}
