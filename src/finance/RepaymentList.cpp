/*
 * Lists one side's repayments from its shared dataset and table, summing je into totals panel 2.
 * Add and modify run RepaymentEntry modally, and its saved callback re-sums the loaded rows after
 * each save. Un-auditing goes through Debts::unaudit. Querying opens RepaymentQueryDialog for the
 * view's party, and printing takes the base job with the view's titles and fields.
 */
#include "RepaymentList.h"
#include "DebtView.h"
#include "RepaymentEntry.h"
#include "RepaymentQueryDialog.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "finance/logic/Debts.h"
#include "print/ListLayout.h"
#include "ui/Modal.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

RepaymentList::RepaymentList(const DebtView &view, QWidget *parent)
    : DocumentList(view.repayListName, view.repayCaption, view.side->repaySet(*DM1), view.repaySource(),
                   {.table = view.side->repayTable, .sums = {u"je"_s}, .sumPanels = {2}}, parent),
      m_view(view)
{
    addLegend(Qt::red, u"Shape1"_s, view.repayLegend, u"StaticText1"_s);
    grid->setColumns(view.repayColumns);
    grid->tintColumns({u"je"_s});
    // Negative amounts are drawn red, which is what the red legend above labels.
    redWhen(u"je"_s, [](const Decimal &v) { return v.isNegative(); });
    // The "0" in the third panel is where the je sum goes, which matches sumPanels {2}.
    setTotalsBar({u"总计"_s, QString(), u"0"_s, QString(), u"默认显示当天数据"_s}, {63, 300, 90, 60, 0});
    resize(792, 473);
}

void RepaymentList::addRow()
{
    RepaymentEntry dlg(m_view, this);
    dlg.prepareAdd();
    // Re-sums after each save, because an add keeps the dialog open for further entries.
    dlg.saved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void RepaymentList::modifyRow()
{
    RepaymentEntry dlg(m_view, this);
    dlg.fillFromCurrent();
    dlg.saved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void RepaymentList::unauditRow()
{
    // Another counter may have un-audited it since the list was read.
    if (Debts::unaudit(*DM1, *m_view.side, dataset()->currentRowid()) == Debts::Unaudit::AlreadyUnaudited)
        Msg::warning(u"数据已经反审！"_s);
    // Refreshes after either outcome, so a row un-audited at another counter shows its new state.
    dataset()->refreshIfOutdated();
}

void RepaymentList::openQuery()
{
    RepaymentQueryDialog dlg(this, m_view.party());
    Modal::run(&dlg);
}

ListLayout *RepaymentList::printLayout() const { return repaymentsLayout; }

ListPrint RepaymentList::printJob() const
{
    // Starts from the base job and replaces only the title, the column titles and the fields with
    // the view's values.
    ListPrint job = DocumentList::printJob();
    job.title = m_view.repayPrintTitle;
    job.titles = m_view.repayPrintTitles;
    job.fields = m_view.printFields;
    return job;
}
