/*
 * A DocumentList over one side's open debts, set up entirely from a DebtView: the base receives
 * the side's dataset, model and table and sums the qk column into totals panel 2, while the view
 * supplies names, columns and print titles. Adding and modifying run a modal DebtEntry whose saved
 * callback re-sums the rows. Querying runs a DebtQueryDialog whose conditions come back through
 * query().
 */
#include "DebtList.h"
#include "DebtEntry.h"
#include "DebtView.h"
#include "DebtQueryDialog.h"
#include "data/DataModule.h"
#include "finance/logic/Debts.h"
#include "print/ListLayout.h"
#include "ui/ControlsOff.h"
#include "ui/Modal.h"
#include <QDate>

using namespace Qt::StringLiterals;

DebtList::DebtList(const DebtView &view, QWidget *parent)
    : DocumentList(view.listName, view.listCaption, view.side->debtSet(*DM1), view.debtSource(),
                   {.table = view.side->debtTable, .sums = {u"qk"_s}, .sumPanels = {2}, .today = false,
                    .audited = false},
                   parent),
      m_view(view)
{
    addLegend(Qt::red, u"Shape1"_s, view.legend, u"StaticText1"_s);
    grid->setColumns(view.debtColumns);
    grid->tintColumns({u"qk"_s});
    // A negative qk is a debt owed the other way, so those rows are drawn red to match the legend.
    redWhen(u"qk"_s, [](const Decimal &v) { return v.isNegative(); });
    setTotalsBar({u"总计"_s, QString(), u"0"_s, QString(), u"默认显示全部数据"_s}, {63, 300, 90, 60, 0});
    resize(792, 473);
}

void DebtList::addRow()
{
    DebtEntry dlg(m_view, this);
    bool ok = false;
    {
        // prepareAdd changes what the list holds, so the dataset's controls stay off while it runs
        // and the totals are redone before they come back.
        ControlsOff off(dataset());
        ok = dlg.prepareAdd(QDate::currentDate());
        sumRows();   // the list now shows the day's debts
    }
    // When prepareAdd refuses, no dialog is shown.
    if (!ok)
        return;
    dlg.saved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void DebtList::modifyRow()
{
    DebtEntry dlg(m_view, this);
    dlg.fillFromCurrent();
    dlg.saved = [this] { sumRows(); };
    Modal::run(&dlg);
}

void DebtList::openQuery()
{
    DebtQueryDialog dlg(this, m_view.party(), [this](const Query &c) { query(c); });
    Modal::run(&dlg);
}

ListLayout *DebtList::printLayout() const { return debtsLayout; }

ListPrint DebtList::printJob() const
{
    // Starts from the base job and overrides only the title, the column titles and the fields that
    // this side changes in the shared debts layout.
    ListPrint job = DocumentList::printJob();
    job.title = m_view.debtPrintTitle;
    job.titles = m_view.debtPrintTitles;
    job.fields = m_view.printFields;
    return job;
}
