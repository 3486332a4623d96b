/*
 * Lists the gifts exchanged for member points, with the quantity and the points deducted summed
 * into panels 2 and 4. Adding and modifying run the exchange entry dialog, which recomputes the
 * sums through onSaved after a save. Unaudit goes through PointsExchange, and printing uses the
 * exchange layout with only the quantity total.
 */
#include "Uduihuan1.h"
#include "Ucxdui1.h"
#include "Utjdui1.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "print/ListLayout.h"
#include "stock/logic/PointsExchange.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QColor>

using namespace Qt::StringLiterals;

QPointer<TFduihuan1> Fduihuan1;

TFduihuan1::TFduihuan1(QWidget *parent)
    : DocumentList(u"TFduihuan1"_s, u"积分兑换赠品"_s, DM1->AQduihuan1, DM1->DSduihuan1,
                   {.table = u"duihuan"_s, .sums = {u"sl"_s, u"bcjf"_s}, .sumPanels = {2, 4}}, parent)
{
    StaticText1 = addLegend(QColor(225, 255, 225), u"Shape1"_s, u"未审核数据"_s, u"StaticText1"_s, &Shape1);

    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"shbj"_s, u"审核"_s, 60, centre);
    DBGrid1->addColumn(u"rq"_s, u"日期"_s, 80, centre);
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, centre);
    DBGrid1->addColumn(u"ppgg"_s, u"赠品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 40, centre);
    DBGrid1->addColumn(u"sl"_s, u"数量"_s, 70, right);
    DBGrid1->addColumn(u"jfjs"_s, u"扣分基数"_s, 70, right);
    DBGrid1->addColumn(u"bcjf"_s, u"本次扣分"_s, 90, right);
    DBGrid1->addColumn(u"hybm"_s, u"会员卡号"_s, 110);
    DBGrid1->addColumn(u"hymc"_s, u"会员姓名"_s, 100);
    DBGrid1->addColumn(u"jsr"_s, u"经办人"_s, 80);
    DBGrid1->addColumn(u"bz"_s, u"备注"_s, 200);
    DBGrid1->tintColumns({u"sl"_s, u"bcjf"_s});
    // Panel 2 shows the quantity sum and panel 4 the points sum, as sumPanels {2, 4} directs; the
    // hint panel gets width 0.
    setTotalsBar({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), u"默认显示当天兑换"_s},
                 {63, 474, 71, 71, 91, 50, 0});
}

void TFduihuan1::openWindow() { showSingle(Fduihuan1); }

void TFduihuan1::addRow()
{
    TFtjdui1 dlg(this);
    dlg.prepareAdd();
    // The list's totals are redone through onSaved after each save the dialog reports.
    dlg.onSaved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void TFduihuan1::modifyRow()
{
    TFtjdui1 dlg(this);
    // The dialog is filled from the dataset's current row.
    dlg.prepareModify(*dataset());
    dlg.onSaved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void TFduihuan1::unauditRow()
{
    // The outcome decides the message only: Done shows none, and no refresh of the dataset follows
    // here.
    switch (PointsExchange::unaudit(*DM1)) {
    case PointsExchange::Outcome::AlreadyUnaudited:
        Msg::warning(u"数据已经反审！"_s);
        break;
    case PointsExchange::Outcome::NoMember:
        Msg::warning(u"会员资料不存在，不可反审！"_s);
        break;
    case PointsExchange::Outcome::Done:
        break;
    }
}

void TFduihuan1::openQuery()
{
    TFcxdui1 dlg(this);
    Modal::run(&dlg);
}

TFdyList *TFduihuan1::printLayout() const { return Fdydui1; }

ListPrint TFduihuan1::printJob() const
{
    ListPrint job = DocumentList::printJob();
    job.title = u"兑换赠品明细表"_s;
    // Only the quantity total is printed; the points total in panel 4 is left off.
    job.totals = {panelText(2)};
    return job;
}
