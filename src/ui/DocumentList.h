#pragma once
#include "ListOutput.h"
#include "ListWindow.h"
#include "util/Decimal.h"
#include <QColor>
#include <functional>

class QAction;
class QToolButton;
class ListLayout;

// What makes one document list different from the next: its table, the totals of its
// status bar, the rows it opens on, and whether its rows are audited.
struct DocumentTraits {
    QString table;                 // "cgfx"
    // The summed columns ("sl", "je"; a sum query also takes an expression such as
    // "se-ze") and the status panel each total goes into.
    QStringList sums;
    QList<int> sumPanels;
    // Opening shows the rows of today's date in dateColumn; false: every row.
    bool today = true;
    QString dateColumn = QStringLiteral("rq");
    QString order = QStringLiteral("order by id");
    // Rows carry the audit flag shbj: the button "反审" (unauditButton) and the popup item
    // "反审核" (unauditItem), un-audited rows light green, audited rows refused by "修改".
    bool audited = true;
};

// The document lists (purchases, stock-in and stock-out, points exchange, debts,
// repayments, income and expense) on one pattern. The toolbar, left to right:
// "反审" (unauditButton, audited lists), "新增" (addButton), "修改" (modifyButton), "删除"
// (deleteButton), "查询" (queryButton), "打印" (printButton), "导出" (exportButton) and "关闭"
// (closeButton); Esc closes, a double click modifies, the popup menu holds "删除" (deleteItem)
// and "反审核" (unauditItem). Opening shows today's rows (or all) with their
// totals from a sum query; a delete totals the loaded rows again.
//
// How a list uses it:
//     PurchaseListWindow::PurchaseListWindow() : DocumentList(u"TFcgfx1"_s, u"采购入库"_s, DM1->purchases, DM1->purchasesModel,
//                                       {.table = u"cgfx"_s, .sums = {u"sl"_s, u"je"_s}, .sumPanels = {2, 4}})
//     {
//         addLegend(Qt::red, u"Shape2"_s, u"数量＜0：采购退货"_s, u"StaticText1"_s);
//         grid->addColumn(…);   grid->tintColumns({u"sl"_s, u"je"_s});
//         redWhen(u"sl"_s, [](const Decimal &v) { return !(v > Decimal()); });
//         setTotalsBar({u"总计"_s, {}, u"0"_s, {}, u"0"_s, {}, u"默认显示当天数据"_s}, {63, 474, 71, 71, 91, 50, 0});
//     }
//     void addRow() override;         // the entry dialog, "新增"
//     void modifyRow() override;      // the entry dialog, "修改" (the guards ran)
//     void unauditRow() override;     // reverse the posting and mark "未审核", one transaction
//     void openQuery() override;      // the query dialog (a DocumentQuery)
//     ListLayout *printLayout() const override;
// Every toolbar handler runs guarded and can be replaced (unauditSelected … are virtual).
class DocumentList : public ListWindow {
    Q_OBJECT
public:
    DocumentList(const QString &name, const QString &caption, Dataset *dataset, DatasetModel *source,
                 const DocumentTraits &traits, QWidget *parent = nullptr);

    const DocumentTraits &traits() const { return m_traits; }

    QToolButton *unauditButton = nullptr;   // audited lists only
    QToolButton *addButton = nullptr;
    QToolButton *modifyButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QAction *deleteItem = nullptr;
    QAction *unauditItem = nullptr;         // audited lists only

    // The totals of the rows the conditions select (a sum query) into their panels, then
    // those rows in the list's order, the grid repainting once.
    void query(const Query &conditions);
    // Today's rows ("where rq=?" with today's date), or none for a list that opens on all rows.
    Query openingConditions() const;
    // The totals of the loaded rows, walked from the first (after a save or a delete).
    void sumRows();
    // The totals as texts into their panels.
    void showTotals(const QStringList &texts);
    QStringList totals() const;

protected:
    // ---- what each list fills in
    virtual void addRow() = 0;
    // The current row into the entry dialog ("修改"); the guards have passed.
    virtual void modifyRow() = 0;
    // Reverses the current row's posting and marks it "未审核", all in one transaction;
    // the guards and the confirmation have passed.
    virtual void unauditRow() {}
    virtual void openQuery() = 0;
    // The layout "打印" fills (nullptr: the list prints nothing) and the print job: the
    // dataset, the totals as the status bar shows them, the title.
    virtual ListLayout *printLayout() const { return nullptr; }
    virtual ListPrint printJob() const;
    // The loaded rows' totals, by default the sums' columns walked row by row; a list whose
    // sums include an expression computes it here.
    virtual QList<Decimal> rowTotals() const;

    // ---- the toolbar
    virtual void unauditSelected();   // guards, "数据已经反审！", "确定要反审么？", unauditRow()
    virtual void addNew() { addRow(); }
    virtual void modifySelected();   // guards, audited rows refused, modifyRow()
    virtual void deleteSelected();   // guards, "确定要删除么？", delete, totals walked
    virtual void queryRows() { openQuery(); }
    virtual void printList();   // printLayout() with printJob()
    virtual void exportList();   // the grid export

    void FormShow() override;

    // ---- building helpers
    // The status bar: panel 0 centred, the total panels right-aligned.
    void setTotalsBar(const QStringList &texts, const QList<int> &widths);
    // Rows drawn in red text when the rule holds for the field's value.
    void redWhen(const QString &field, std::function<bool(const Decimal &)> rule);

private:
    DocumentTraits m_traits;
};
