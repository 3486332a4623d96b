#include "SalesBillListWindow.h"
#include "PostedStock.h"
#include "admin/logic/Session.h"
#include "SalesBillQueryDialog.h"
#include "SalesBillViewer.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "sales/logic/SalesBillAdmin.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Sums.h"
#include <QDate>
#include <QAction>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<SalesBillListWindow> salesBillListWindow;

namespace {
QString todayText() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }
}

SalesBillListWindow::SalesBillListWindow(QWidget *parent) : ListWindow(u"TFxsgl1"_s, u"销售出库单"_s, DM1->salesBills, DM1->salesBillsModel, parent)
{
    SB44 = addTool(u"SB44"_s, u"反审"_s, [this] { SB44Click(); });
    SB55 = addTool(u"SB55"_s, u"查单"_s, [this] { SB55Click(); });
    SB66 = addTool(u"SB66"_s, u"删除"_s, [this] { SB66Click(); });
    SB77 = addTool(u"SB77"_s, u"查询"_s, [this] { SB77Click(); });
    SB88 = addTool(u"SB88"_s, u"打印"_s, [this] { SB88Click(); });
    SB99 = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(DBGrid1); });
    SB100 = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    StaticText5 = addLegend(Fonts::unaudited(), u"Shape2"_s, u"未审核单据"_s, u"StaticText5"_s, &Shape2);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"shbj"_s, u"审核"_s, 60, centre);
    DBGrid1->addColumn(u"dh"_s, u"单号"_s, 120, centre);
    DBGrid1->addColumn(u"rq"_s, u"销售日期"_s, 80, centre);
    DBGrid1->addColumn(u"hybm"_s, u"会员卡号"_s, 90, centre);
    DBGrid1->addColumn(u"hymc"_s, u"会员姓名"_s, 80);
    DBGrid1->addColumn(u"hjsl"_s, u"合计数量"_s, 70, right);
    DBGrid1->addColumn(u"hjje"_s, u"合计金额"_s, 80, right);
    DBGrid1->addColumn(u"bcjf"_s, u"本次积分"_s, 70, right);
    DBGrid1->addColumn(u"jsr"_s, u"销售员"_s, 70);
    DBGrid1->addColumn(u"zhidan"_s, u"操作员"_s, 80);
    DBGrid1->addColumn(u"kdrq"_s, u"开单日期"_s, 80, centre);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 160);
    DBGrid1->setAuditColouring(true);

    N2 = addPopupItem(u"N2"_s, u"删除"_s, [this] { SB66->click(); });
    N3 = addPopupItem(u"N3"_s, u"反审核"_s, [this] { SB44->click(); });

    setStatusPanels({u"总计"_s, QString(), u"0"_s, u"0"_s, QString(), u"默认显示当天数据"_s},
                    {63, 300, 90, 90, 60, 0});
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    for (int i : {2, 3})
        StatusPanels[i]->setAlignment(right);
    StatusPanels[5]->setAlignment(right);
    setCloseButton(SB100);
    setModifyButton(SB55);
}

void SalesBillListWindow::openWindow() { showSingle(salesBillListWindow); }

void SalesBillListWindow::query(const Query &conditions, const QString &order)
{
    ControlsOff off(dataset());
    const QStringList sums = Sums::over(u"xsglz"_s, {u"hjsl"_s, u"hjje"_s}, conditions);
    setPanelText(2, sums[0]);
    setPanelText(3, sums[1]);
    dataset()->reopen(Query(u"SELECT * FROM xsglz"_s) << conditions << Query(order));
}

void SalesBillListWindow::FormShow() { query(Query({u"where rq=?"_s}, {todayText()}), u"order by dh"_s); }

void SalesBillListWindow::SB44Click()
{
    if (!guardData(u"没有单据可反审，请先查询！"_s))
        return;
    if (dataset()->text(u"shbj"_s) == u"未审核"_s) {
        Msg::warning(u"本单据已经反审！"_s);
        return;
    }
    if (!Msg::confirm(u"确定要反审此单据么？"_s))
        return;
    std::optional<StockRules::GoodsKey> posted;
    switch (SalesBillAdmin::unaudit(*DM1, billId(), &posted)) {
    case SalesBillAdmin::Outcome::Gone:
        Msg::warning(u"该单据已不存在！"_s);
        break;
    case SalesBillAdmin::Outcome::AlreadyUnaudited:
        Msg::warning(u"本单据已经反审！"_s);
        break;
    case SalesBillAdmin::Outcome::Repaid:
        Msg::warning(u"本单已有顾客还款，不可反审！"_s);
        break;
    case SalesBillAdmin::Outcome::NoMember:
        Msg::warning(u"会员资料不存在，不可反审！"_s);
        break;
    case SalesBillAdmin::Outcome::Done:
        // The list follows by itself; the stock view shows the goods put back last.
        if (posted)
            PostedStock::show(*posted);
        break;
    }
}

qint64 SalesBillListWindow::billId() const { return dataset()->value(u"id"_s).toLongLong(); }

void SalesBillListWindow::SB55Click()
{
    if (!guardData(u"没有单据可查单，请先查询！"_s))
        return;
    SalesBillViewer::openWindow();
    salesBillViewer->showCurrentBill();
}

void SalesBillListWindow::SB66Click()
{
    if (!Session::current().isAdministrator()) {
        Msg::warning(u"对不起，你无权删除销售单据！"_s);
        return;
    }
    if (!guardData(u"没有单据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此单据么？\n提醒：同时删除与本单对应的明细和欠款！"_s))
        return;
    if (SalesBillAdmin::deleteBill(*DM1, billId()) == SalesBillAdmin::Outcome::Repaid) {
        Msg::warning(u"本单已有顾客还款，不可删除！"_s);
        return;
    }
    // The list has followed the delete (its row gone, the position kept): its totals with it.
    dataset()->refreshIfOutdated();
    const QList<Decimal> sums = Sums::ofRows(*dataset(), {u"hjsl"_s, u"hjje"_s});
    setPanelText(2, sums[0].toString());
    setPanelText(3, sums[1].toString());
}

void SalesBillListWindow::SB77Click()
{
    SalesBillQueryDialog dlg(this);
    Modal::run(&dlg);
}

void SalesBillListWindow::SB88Click()
{
    createListLayouts();
    printList(salesBillListLayout, {.dataset = dataset(), .totals = {panelText(2), panelText(3)},
                         .emptyText = u"没有单据可打印，请先查询！"_s});
}
