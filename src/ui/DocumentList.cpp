/*
 * Builds the shared toolbar, popup menu and status-bar totals of a document list from its
 * DocumentTraits, and routes each toolbar action through guards before it reaches the subclass's
 * hook. Loading goes through query(): a sum query fills the total panels first, then the dataset
 * reopens on the same conditions in the traits' order, both while ControlsOff holds the bound
 * controls. After a delete, the totals come from walking the loaded rows with rowTotals() rather
 * than from a new sum query. The shbj column, compared with NotAudited, decides whether a row may
 * be un-audited or modified.
 */
#include "DocumentList.h"
#include "ControlsOff.h"
#include "Conditions.h"
#include "DbGrid.h"
#include "Fonts.h"
#include "ListOutput.h"
#include "Msg.h"
#include "Sums.h"
#include "data/Dataset.h"
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The text the shbj column holds for a row that is not audited; the un-audit and modify guards
// compare the current row with it.
const QString NotAudited = u"未审核"_s;
} // namespace

DocumentList::DocumentList(const QString &name, const QString &caption, Dataset *dataset, DatasetModel *source,
                           const DocumentTraits &traits, QWidget *parent)
    : ListWindow(name, caption, dataset, source, parent), m_traits(traits)
{
    // The un-audit button is built only on audited lists, and it is built first so it sits
    // leftmost; otherwise unauditButton stays nullptr.
    if (m_traits.audited) {
        unauditButton = addTool(u"SB33"_s, u"反审"_s, [this] { unauditSelected(); });
        unauditButton->setToolTip(u"取消审核"_s);
    }
    addButton = addTool(u"SB44"_s, u"新增"_s, [this] { addNew(); });
    modifyButton = addTool(u"SB55"_s, u"修改"_s, [this] { modifySelected(); });
    deleteButton = addTool(u"SB66"_s, u"删除"_s, [this] { deleteSelected(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] { queryRows(); });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printList(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    // The popup items click the toolbar buttons instead of calling the handlers, so both take the
    // same path.
    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    // Added only when unauditButton was built, since the lambda dereferences it.
    if (m_traits.audited)
        unauditItem = addPopupItem(u"N3"_s, u"反审核"_s, [this] { unauditButton->click(); });

    grid->setAuditColouring(m_traits.audited);
    setCloseButton(closeButton);
    setModifyButton(modifyButton);
}

Query DocumentList::openingConditions() const
{
    // A list whose today is false opens with an empty Query, so query() adds no condition and
    // loads every row.
    if (!m_traits.today)
        return {};
    // Example: with the default dateColumn "rq", this gives the single condition that rq equals
    // today's date.
    return Conditions().equals(m_traits.dateColumn, Conditions::date(QDate::currentDate())).query({});
}

void DocumentList::FormShow() { query(openingConditions()); }

void DocumentList::query(const Query &conditions)
{
    // ControlsOff holds the bound controls until the function returns, so the grid repaints once,
    // after both the totals and the reopen.
    ControlsOff off(dataset());
    // The totals come from a sum query over the same conditions, so they cover every matching row,
    // not just the rows that were walked.
    showTotals(Sums::over(m_traits.table, m_traits.sums, conditions));
    // The statement is built as the SELECT, then the condition lines, then the order clause, e.g.
    // SELECT * FROM cgfx, its conditions, order by id.
    dataset()->reopen(Query(u"SELECT * FROM "_s + m_traits.table) << conditions << Query(m_traits.order));
}

void DocumentList::showTotals(const QStringList &texts)
{
    // Stops at the shorter list: with sumPanels {2, 4} and a single text, only panel 2 is set and
    // panel 4 keeps its old text.
    for (int i = 0; i < m_traits.sumPanels.size() && i < texts.size(); ++i)
        setPanelText(m_traits.sumPanels[i], texts[i]);
}

QStringList DocumentList::totals() const
{
    QStringList out;
    // Reads back what the panels show, in sumPanels order, so a print carries the totals exactly
    // as the status bar displays them.
    for (int p : m_traits.sumPanels)
        out << panelText(p);
    return out;
}

// By default, Sums::ofRows walks the loaded dataset over the sums columns; a list whose sums hold
// an expression overrides this.
QList<Decimal> DocumentList::rowTotals() const { return Sums::ofRows(*dataset(), m_traits.sums); }

void DocumentList::sumRows()
{
    QStringList texts;
    // Each decimal becomes text in order, which matches the sumPanels positions that showTotals
    // fills.
    for (const Decimal &d : rowTotals())
        texts << d.toString();
    showTotals(texts);
}

void DocumentList::unauditSelected()
{
    if (!guardData(u"没有数据可反审，请先查询！"_s))
        return;
    // A row that is already un-audited is refused with a warning before any confirmation is asked.
    if (dataset()->text(u"shbj"_s) == NotAudited) {
        Msg::warning(u"数据已经反审！"_s);
        return;
    }
    if (!Msg::confirm(u"确定要反审么？"_s))
        return;
    unauditRow();
}

void DocumentList::modifySelected()
{
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    // Only audited lists check the flag; on the other lists any row may be modified.
    if (m_traits.audited && dataset()->text(u"shbj"_s) != NotAudited) {
        Msg::warning(u"审核数据不可修改，请先反审！"_s);
        return;
    }
    modifyRow();
}

void DocumentList::deleteSelected()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除么？"_s))
        return;
    // The delete and the new totals both happen under ControlsOff; sumRows walks the remaining
    // loaded rows instead of rerunning the sum query.
    ControlsOff off(dataset());
    dataset()->deleteCurrent();
    sumRows();
}

ListPrint DocumentList::printJob() const
{
    ListPrint job;
    job.dataset = dataset();
    job.totals = totals();
    return job;
}

void DocumentList::printList()
{
    const ListPrint job = printJob();
    if (!guardOpen())
        return;
    // An open but empty dataset shows the job's emptyText and prints nothing.
    if (dataset()->isEmpty()) {
        Msg::warning(job.emptyText);
        return;
    }
    // The layout is passed as a callback, so ListOutput calls printLayout() itself.
    ListOutput::print([this] { return printLayout(); }, job);
}

void DocumentList::exportList() { ListOutput::exportGrid(grid); }

void DocumentList::setTotalsBar(const QStringList &texts, const QList<int> &widths)
{
    setStatusPanels(texts, widths);
    // Panel 0 is centred; a total panel whose index lies beyond the panels that were built is
    // skipped.
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    for (int p : m_traits.sumPanels)
        if (p < StatusPanels.size())
            StatusPanels[p]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DocumentList::redWhen(const QString &field, std::function<bool(const Decimal &)> rule)
{
    // The rule is evaluated for each row the grid asks about, and the field's column is looked up
    // on every call; a field the dataset lacks (index below 0) never turns a row red.
    grid->setRedRows([field, rule = std::move(rule)](Dataset *ds, int row) {
        const int col = ds->fieldIndex(field);
        return col >= 0 && rule(Dataset::toDecimal(ds->valueAt(row, col)));
    });
}

