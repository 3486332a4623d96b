#include "Ucgtj1.h"
#include "ui/DbGrid.h"
#include "Ucgfx1.h"
#include "Ucxcgtj1.h"
#include "data/TDM1.h"
#include "sales/StatisticsChart.h"
#include "print/ListLayout.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

QPointer<TFcgtj1> Fcgtj1;

const LineSource &purchaseLines()
{
    static const LineSource src{u"cgfx"_s, u"ghs"_s, u"厂商"_s, u"进货"_s, u"厂商"_s, u"厂商分组统计"_s, false};
    return src;
}

TFcgtj1::TFcgtj1(QWidget *parent)
    : StatisticsWindow(u"TFcgtj1"_s, u"采购统计表"_s, DM1->AQcgtj1, DM1->DScgtj1, purchaseLines(),
                       u"数量＜0：采购退货"_s, parent)
{
    DBGrid1->tintColumns({u"zsl"_s, u"zje"_s});
    SBchart = StatisticsChart::attach(this, SB88);
}

void TFcgtj1::openWindow() { showSingle(Fcgtj1); }

void TFcgtj1::openDialog()
{
    TFcxcgtj1 dlg(this);
    Modal::run(&dlg);
}

void TFcgtj1::drill(const QStringList &conditions)
{
    TFcgfx1::openWindow();
    Fcgfx1->query(conditions);
}

TFdyList *TFcgtj1::printLayout() const { return Fdycgtj1; }
