/*
 * Builds the statistics list window: the toolbar tools, the legend, the hidden date edits rq1 and
 * rq2, the goods-key columns (with cost and margin only when the source has costs) and a grouping
 * column that starts hidden. StatisticsDialog drives it: its radio buttons call setGrouping, its
 * date controls call setDates, and its query calls compute. compute reopens the dataset with the
 * statement for the filter and grouping, and writes the sums into the status panels from index 2
 * on. showDetail rebuilds the last run's filter with the dates kept in rq1 and rq2, and passes the
 * current row's drill conditions to the subclass.
 */
#include "StatisticsWindow.h"
#include "DbGrid.h"
#include "LongWork.h"
#include "ListOutput.h"
#include "Modal.h"
#include "Msg.h"
#include "Sums.h"
#include "ControlsOff.h"
#include "data/Dataset.h"
#include "admin/logic/Session.h"
#include <QPushButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Shown by export, detail and print while no statistics are open.
const QString NotComputed = u"数据表未打开，请先统计！"_s;
QString dayText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }
} // namespace

StatisticsWindow::StatisticsWindow(const QString &name, const QString &caption, Dataset *dataset,
                                   DatasetModel *source, const LineSource &src, const QString &legend, QWidget *parent)
    : ListWindow(name, caption, dataset, source, parent), m_src(src)
{
    statisticsButton = addTool(u"SB66"_s, u"统计"_s, [this] { computeStatistics(); });
    detailButton = addTool(u"SB77"_s, u"明细"_s, [this] { showDetail(); });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printStatistics(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { ListOutput::exportGrid(grid, NotComputed); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });
    legendText = addLegend(Qt::red, u"Shape1"_s, legend, u"StaticText1"_s, &legendShape);
    rq1 = new QLineEdit(this);
    rq1->setObjectName(u"rq1"_s);
    rq1->hide();
    rq2 = new QLineEdit(this);
    rq2->setObjectName(u"rq2"_s);
    rq2->hide();

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"txm"_s, u"编码"_s, 120);
    grid->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    grid->addColumn(u"dw"_s, u"单位"_s, 62, Qt::AlignCenter);
    grid->addColumn(u"zsl"_s, u"数量"_s, 90, right);
    grid->addColumn(u"zje"_s, u"金额"_s, 90, right);
    if (src.costs) {
        grid->addColumn(u"zcb"_s, u"成本额"_s, 80, right);
        grid->addColumn(u"zmaoli"_s, u"毛利润"_s, 80, right);
    }
    grid->addColumn(u"fenzu"_s, u"分组"_s, 160);
    grid->setColumnVisible(u"fenzu"_s, false);
    // Rows whose quantity is negative are painted red, and the red legend shape explains them.
    grid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"zsl"_s))).isNegative();
    });

    // With costs there are seven panels: the caption, one under the name columns, then quantity,
    // amount, cost, margin and a last one; without costs there are five. The widths follow the
    // columns above them.
    if (src.costs)
        setStatusPanels({u"总计"_s, QString(), QString(), QString(), QString(), QString(), QString()},
                        {63, 365, 91, 91, 81, 81, 50});
    else
        setStatusPanels({u"总计"_s, QString(), u"0"_s, u"0"_s, QString()}, {63, 365, 91, 91, 50});
    setCloseButton(closeButton);
    setModifyButton(detailButton);
}

void StatisticsWindow::FormShow()
{
    rq1->clear();
    rq2->clear();
    clearTotals();
    grid->setColumnVisible(u"fenzu"_s, false);
    costsForOperator();
}

void StatisticsWindow::clearTotals()
{
    // The sales statistics show nothing until computed; the purchase statistics show 0.
    const QString empty = m_src.costs ? QString() : u"0"_s;
    // Runs from 2 to the second-to-last panel, so only the sum panels are cleared: indexes 2 to 5
    // with costs, 2 and 3 without.
    for (int i = 2; i < StatusPanels.size() - 1; ++i)
        setPanelText(i, empty);
}

// Cost and margin are for the administrator's eyes only.
void StatisticsWindow::costsForOperator()
{
    if (!m_src.costs)
        return;
    // For a non-administrator the cost and margin columns are hidden and panels 4 and 5 are
    // blanked. This runs after each compute, so their sums are wiped as soon as they are written.
    const bool admin = Session::current().isAdministrator();
    grid->setColumnVisible(u"zcb"_s, admin);
    grid->setColumnVisible(u"zmaoli"_s, admin);
    if (!admin) {
        setPanelText(4, QString());
        setPanelText(5, QString());
    }
}

void StatisticsWindow::setGrouping(Grouping g)
{
    // The dataset closes first so that rows grouped the old way never show under the new grouping
    // column.
    dataset()->close();
    clearTotals();
    m_grouping = g;
    const bool shown = g != Grouping::None;
    grid->setColumnVisible(u"fenzu"_s, shown);
    if (shown) {
        QList<DbGrid::Column> cols = grid->columns();
        // The title comes from the source for party grouping and is fixed for handler grouping;
        // the edited list is set back whole.
        cols[grid->columnOf(u"fenzu"_s)].title = g == Grouping::Party ? m_src.partyGroupTitle : u"经办人"_s;
        grid->setColumns(cols);
    }
}

void StatisticsWindow::setDates(bool on, const QDate &from, const QDate &to)
{
    rq1->setText(on ? dayText(from) : QString());
    rq2->setText(on ? dayText(to) : QString());
}

bool StatisticsWindow::compute(const LineFilter &filter, Grouping g)
{
    // The grouping and filter are stored before the run, so a cancelled run still leaves them as
    // the last filter.
    m_grouping = g;
    m_filter = filter;
    QList<Decimal> sums;
    const bool done = LongWork::run(this, u"正在统计……"_s, LongWork::Cancellable, [&](LongWork &) {
        ControlsOff off(dataset());
        dataset()->reopen(LineStatistics::statement(m_src, filter, g));
        // The field order matches the panels: quantity to 2, amount to 3, cost to 4 and margin to
        // 5.
        QStringList fields{u"zsl"_s, u"zje"_s};
        if (m_src.costs)
            fields << u"zcb"_s << u"zmaoli"_s;
        // A result read whole already is summed as it is; a large one is read as it is
        // scrolled, and its totals come from the detail rows (one pass of the engine instead
        // of holding every group: 787,000 of them by handler over a million sales).
        sums = dataset()->canFetchMore() ? LineStatistics::totals(*dataset()->connection(), m_src, filter)
                                         : Sums::ofRows(*dataset(), fields);
    });
    // done is false when the operator cancelled; nothing half-summed is shown.
    if (!done) {
        dataset()->close();
        clearTotals();
        return false;
    }
    // With costs there are four sums, which go to panels 2 to 5; costsForOperator then blanks 4
    // and 5 for a non-administrator.
    for (int i = 0; i < sums.size(); ++i)
        setPanelText(2 + i, sums[i].toString());
    costsForOperator();
    emit computed();
    return true;
}

void StatisticsWindow::computeStatistics()
{
    // Cleared before the dialog opens, so a run without dates leaves them empty; the dialog's date
    // controls fill them through setDates.
    rq1->clear();
    rq2->clear();
    openDialog();
}

void StatisticsWindow::showDetail()
{
    Dataset *ds = dataset();
    if (!ds->isOpen()) {
        Msg::warning(NotComputed);
        return;
    }
    // An empty result has no row to drill into, and nothing is shown.
    if (ds->isEmpty())
        return;
    // The dates are those the dialog left in rq1 and rq2.
    LineFilter f = m_filter;
    // Both edits must hold a date; if either is empty, the drill has no date range.
    f.dated = !rq1->text().isEmpty() && !rq2->text().isEmpty();
    if (f.dated) {
        f.from = QDate::fromString(rq1->text(), u"yyyy-MM-dd"_s);
        f.to = QDate::fromString(rq2->text(), u"yyyy-MM-dd"_s);
    }
    // The group value is passed only when grouped; an ungrouped run passes an empty string for it.
    drill(LineStatistics::drillConditions(m_src, f, m_grouping, ds->text(u"txm"_s), ds->text(u"ppgg"_s),
                                          ds->text(u"dw"_s), m_grouping == Grouping::None ? QString() : ds->text(u"fenzu"_s)));
}

void StatisticsWindow::printStatistics()
{
    // Printing carries only the quantity and amount totals, panels 2 and 3, whether or not costs
    // are shown.
    const int fenzu = grid->columnOf(u"fenzu"_s);
    ListOutput::print([this] { return printLayout(); },
                      {.dataset = dataset(), .totals = {panelText(2), panelText(3)},
                       .groupingShown = !grid->isColumnHidden(fenzu),
                       .groupingTitle = grid->columns().value(fenzu).title,
                       .notOpenText = NotComputed, .emptyText = u"没有数据可打印，请先统计！"_s});
}

// ---------------------------------------------------------------- the dialog

StatisticsDialog::StatisticsDialog(StatisticsWindow *window, const QString &name)
    : LineQueryDialog(window, name, window->source(), u"按条件统计"_s, true), m_window(window)
{
    queryButton->setText(u"统计"_s);
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto radio = [this, box, v](const QString &objName, const QString &caption) {
        auto *r = new QRadioButton(caption, box);
        r->setObjectName(objName);
        v->addWidget(r);
        // Enter on any radio button moves the focus to codeEdit.
        onEnter(r, [this] { codeEdit->setFocus(); });
        return r;
    };
    ungroupedRadio = radio(u"RB1"_s, u"不分组统计"_s);
    byPartyRadio = radio(u"RB2"_s, window->source().partyGroupCaption);
    byHandlerRadio = radio(u"RB3"_s, u"员工分组统计"_s);
    ungroupedRadio->setChecked(true);
    // The radio box sits in column 2, beside the first four field rows.
    fields()->addWidget(box, 0, 2, 4, 1);
    for (QRadioButton *r : {ungroupedRadio, byPartyRadio, byHandlerRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button that turns off as well as the one that turns on; only
            // the checked one acts, so each change calls setGrouping once.
            if (on)
                guarded([this] { m_window->setGrouping(grouping()); });
        });
    connect(dateCheck, &QCheckBox::toggled, this, [this] { datesChanged(); });
    connect(fromDate, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
    connect(toDate, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
}

Grouping StatisticsDialog::grouping() const
{
    return byPartyRadio->isChecked() ? Grouping::Party : byHandlerRadio->isChecked() ? Grouping::Employee : Grouping::None;
}

void StatisticsDialog::datesChanged()
{
    m_window->setDates(dateCheck->isChecked(), fromDate->date(), toDate->date());
}

void StatisticsDialog::showEvent(QShowEvent *e)
{
    LineQueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Opening the dialog closes the last statistics; their totals stay until the next run
    // or another grouping.
    m_window->dataset()->close();
    ungroupedRadio->setChecked(true);
    m_window->grid->setColumnVisible(u"fenzu"_s, false);
    ungroupedRadio->setFocus();
}

void StatisticsDialog::query()
{
    // Cancelled: the dialog stays for narrower conditions.
    if (!m_window->compute(filter(), grouping()))
        return;
    Msg::info(u"统计完毕！"_s);
    accept();
}
