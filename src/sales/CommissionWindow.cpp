/*
 * Lists each employee's commission for an optional date range and employee filter. Compute reopens
 * DM1's commissions dataset with Commission::statement under a cancellable long-running job, then
 * puts the three sums in status panels 2 to 4. Only a completed run is stored in m_last, and the
 * chart reads its figures and caption from m_last. Print and export work from the open dataset,
 * and NotComputed is shown when nothing has been computed.
 */
#include "CommissionWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "sales/StatisticsChart.h"
#include "sales/logic/ChartFigures.h"
#include "print/ListLayout.h"
#include "sales/logic/Commission.h"
#include "ui/ControlsOff.h"
#include "ui/DatePair.h"
#include "ui/DbGrid.h"
#include "ui/LongWork.h"
#include "ui/Msg.h"
#include "ui/Sums.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<CommissionWindow> commissionWindow;

namespace {
const QString NotComputed = u"数据表未打开，请先统计！"_s;
}

CommissionWindow::CommissionWindow(QWidget *parent) : ListWindow(u"TFxstj2"_s, u"员工提成表"_s, DM1->commissions, DM1->commissionsModel, parent)
{
    dateRangeCheck = new QCheckBox(u"日期范围"_s);
    dateRangeCheck->setObjectName(u"CheckBox1"_s);
    addToPanel(dateRangeCheck);
    fromDate = DatePair::picker(nullptr, u"DateTimePicker1"_s);
    addToPanel(fromDate);
    toDate = DatePair::picker(nullptr, u"DateTimePicker2"_s);
    addToPanel(toDate);
    DatePair::keepInOrder(fromDate, toDate);
    addToPanel(new QLabel(u"员工"_s));
    employeeEdit = new QLineEdit;
    employeeEdit->setObjectName(u"Edit1"_s);
    addToPanel(employeeEdit);
    computeButton = addTool(u"BB1"_s, u"统计"_s, [this] { compute(); });
    printButton = addTool(u"BB2"_s, u"打印"_s, [this] { printRows(); });
    exportButton = addTool(u"BB3"_s, u"导出"_s, [this] { exportList(grid, NotComputed); });
    closeButton = addTool(u"BB4"_s, u"关闭"_s, [this] { close(); });
    // The chart uses m_last, the last completed run, rather than the controls as they stand now.
    BBchart = StatisticsChart::attach(
        this, printButton, u"员工提成图表"_s, u"提成额"_s,
        [this] { return ChartFigures::commission(DM1->connection, m_last.employee, m_last.dated, m_last.from, m_last.to); },
        [this] {
            return m_last.dated ? m_last.from.toString(u"yyyy-MM-dd"_s) + u" 至 "_s + m_last.to.toString(u"yyyy-MM-dd"_s)
                                : u"全部日期"_s;
        });

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"yuangong"_s, u"员工"_s, 305);
    grid->addColumn(u"sltc"_s, u"销售提成额"_s, 150, right);
    grid->addColumn(u"jetc"_s, u"金额提成额"_s, 150, right);
    grid->addColumn(u"ztc"_s, u"总提成额"_s, 150, right);
    grid->tintColumns({u"sltc"_s, u"jetc"_s, u"ztc"_s});
    // A row is drawn red when its total commission is negative.
    grid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"ztc"_s))).isNegative();
    });
    // There are six status panels with their widths; panels 2, 3 and 4 hold the sums of sltc, jetc
    // and ztc.
    setStatusPanels({u"总计"_s, QString(), u"0.00"_s, u"0.00"_s, u"0.00"_s, QString()}, {63, 255, 151, 151, 151, 50});
    setCloseButton(closeButton);
    // Enter in any filter control moves focus to the next control.
    for (QWidget *w : {static_cast<QWidget *>(dateRangeCheck), static_cast<QWidget *>(fromDate),
                       static_cast<QWidget *>(toDate), static_cast<QWidget *>(employeeEdit)})
        keys.onEnter(w, [this] { focusNextChild(); });
}

void CommissionWindow::openWindow() { showSingle(commissionWindow); }

// Each show resets the filters: no employee, last month's dates with the range off, and zero sums.
void CommissionWindow::FormShow()
{
    employeeEdit->clear();
    DatePair::lastMonth(fromDate, toDate);
    dateRangeCheck->setChecked(false);
    for (int i : {2, 3, 4})
        setPanelText(i, u"0.00"_s);
    employeeEdit->setFocus();
}

void CommissionWindow::compute()
{
    // The filters are captured before the work starts, so m_last and the statement always agree
    // with each other.
    const Run run{employeeEdit->text(), dateRangeCheck->isChecked(), fromDate->date(), toDate->date()};
    QList<Decimal> sums;
    const bool done = LongWork::run(this, u"正在统计……"_s, LongWork::Cancellable, [&](LongWork &) {
        ControlsOff off(dataset());
        dataset()->close();
        dataset()->reopen(Commission::statement(*dataset()->connection(), run.employee, run.dated, run.from, run.to));
        sums = Sums::ofRows(*dataset(), {u"sltc"_s, u"jetc"_s, u"ztc"_s});
    });
    // After a cancelled or failed run the dataset is closed and the sums are zeroed, while m_last
    // keeps the previous completed run.
    if (!done) {
        dataset()->close();
        for (int i : {2, 3, 4})
            setPanelText(i, u"0.00"_s);
        return;
    }
    m_last = run;
    // sums follows the field order given to Sums::ofRows, so index 0 goes to panel 2.
    for (int i = 0; i < 3; ++i)
        setPanelText(2 + i, sums[i].toString());
    emit computed();
    Msg::info(u"统计完毕！"_s);
}

void CommissionWindow::printRows()
{
    // The list layouts are created first, and the printout's totals are copied from the panel
    // texts instead of being summed again.
    createListLayouts();
    printList(commissionLayout, {.dataset = dataset(), .totals = {panelText(2), panelText(3), panelText(4)},
                         .notOpenText = NotComputed, .emptyText = u"没有数据可打印，请先统计！"_s});
}
