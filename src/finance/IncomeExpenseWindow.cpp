/*
 * The other income and expenses list, a DocumentList over incomeExpenses that sums income se,
 * expense ze and their difference into totals panels 2 to 4. The window is opened through the
 * incomeExpenseWindow pointer. Add and modify run an IncomeExpenseDialog whose saved callback
 * re-sums the rows, and the query dialog works on the list itself.
 */
#include "IncomeExpenseWindow.h"
#include "IncomeExpenseQueryDialog.h"
#include "IncomeExpenseDialog.h"
#include "data/DataModule.h"
#include "finance/logic/IncomeExpense.h"
#include "print/ListLayout.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"

using namespace Qt::StringLiterals;

// A QPointer, so it becomes null once the window is destroyed.
QPointer<IncomeExpenseWindow> incomeExpenseWindow;

IncomeExpenseWindow::IncomeExpenseWindow(QWidget *parent)
    : DocumentList(u"TFszfx1"_s, u"其他收支"_s, DM1->incomeExpenses, DM1->incomeExpensesModel,
                   {.table = u"szfx"_s, .sums = {u"se"_s, u"ze"_s, u"se-ze"_s}, .sumPanels = {2, 3, 4},
                    .audited = false},
                   parent)
{
    addLegend(Qt::red, u"Shape1"_s, u"其他支出费用"_s, u"StaticText1"_s);
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addColumn(u"rq"_s, u"日期"_s, 90, centre);
    grid->addColumn(u"lb"_s, u"类别"_s, 60, centre);
    grid->addColumn(u"xm"_s, u"项目"_s, 200);
    grid->addColumn(u"se"_s, u"收入额"_s, 90, right);
    grid->addColumn(u"ze"_s, u"支出额"_s, 90, right);
    grid->addColumn(u"jsr"_s, u"经办人"_s, 80);
    grid->addColumn(u"bz"_s, u"备注"_s, 143);
    grid->tintColumns({u"se"_s, u"ze"_s});
    // Rows whose expense is above zero are drawn red.
    redWhen(u"ze"_s, [](const Decimal &v) { return v > Decimal(); });
    setTotalsBar({u"总计"_s, QString(), u"0"_s, u"0"_s, u"0"_s, QString(), u"默认显示当天数据"_s},
                 {63, 200, 90, 90, 90, 40, 0});
    resize(792, 473);
}

void IncomeExpenseWindow::openWindow() { showSingle(incomeExpenseWindow); }

QList<Decimal> IncomeExpenseWindow::rowTotals() const
{
    // The totals come from the loaded rows, in the order of the sums: income, expense, then
    // difference.
    const IncomeExpense::Totals t = IncomeExpense::ofRows(*dataset());
    return {t.income, t.expense, t.difference()};
}

void IncomeExpenseWindow::addRow()
{
    IncomeExpenseDialog dlg(this);
    dlg.prepareAdd();
    dlg.saved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void IncomeExpenseWindow::modifyRow()
{
    IncomeExpenseDialog dlg(this);
    dlg.fillFromCurrent();
    dlg.saved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void IncomeExpenseWindow::openQuery()
{
    IncomeExpenseQueryDialog dlg(this);
    Modal::run(&dlg);
}

ListLayout *IncomeExpenseWindow::printLayout() const { return incomeExpenseLayout; }

ListPrint IncomeExpenseWindow::printJob() const
{
    ListPrint job = DocumentList::printJob();
    job.totals = job.totals.mid(0, 2);   // income and expense; the layout prints no difference
    return job;
}
