#include "Uxstj1.h"
#include "Uxsfx1.h"
#include "data/TDM1.h"
#include "sales/StatisticsChart.h"
#include "print/ListLayout.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

QPointer<TFxstj1> Fxstj1;

TFxstj1::TFxstj1(QWidget *parent)
    : StatisticsWindow(u"TFxstj1"_s, u"销售统计表"_s, DM1->AQxstj1, DM1->DSxstj1, salesLines(), u"数量＜0：销售退货"_s,
                       parent)
{
    SBchart = StatisticsChart::attach(this, SB88);
}

void TFxstj1::openWindow() { showSingle(Fxstj1); }

void TFxstj1::openDialog()
{
    TFcxxstj1 dlg(this);
    Modal::run(&dlg);
}

void TFxstj1::drill(const QStringList &conditions)
{
    TFxsfx1::openWindow();
    Fxsfx1->query(conditions);
}

TFdyList *TFxstj1::printLayout() const { return Fdyxstj1; }
