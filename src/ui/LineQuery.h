#pragma once
#include "QueryDialog.h"
#include "data/Query.h"
#include "util/Decimal.h"
#include <QDate>
#include <QStringList>

class Connection;
class QCheckBox;
class QComboBox;
class QDateEdit;

// The detail rows the sales and purchase statistics count (xsfx, cgfx): which table, which
// column names the other party, and what the windows call things.
struct LineSource {
    QString table;             // "xsfx"
    QString partyColumn;       // "hybm": the member card (sales) or "ghs": the supplier
    QString partyCaption;      // "会员" / "厂商", the label of the party filter
    QString inCaption;         // "销货" / "进货": rows with a positive quantity
    QString partyGroupTitle;   // the grouping column's title when grouped by party
    QString partyGroupCaption; // "会员分组统计" / "厂商分组统计"
    bool costs = false;        // cost and margin columns (zcb, zmaoli), for the administrator
};

enum class Grouping { None, Party, Employee };

// What a detail query or a statistics run asked for. The statistics keep the filter of
// their last run, so that a drill-down lists exactly the rows a statistics row counted.
struct LineFilter {
    QString party, code, name, employee;   // contained (blank matches every non-null value)
    int type = 0;                          // 0 all, 1 positive quantities, 2 returns
    bool dated = false;
    QDate from, to;

    // "where party LIKE ?", "and txm LIKE ?", "and ppgg LIKE ?", "and jsr LIKE ?", the type,
    // the date range, with their values.
    Query conditions(const LineSource &src) const;
};

namespace LineStatistics {
// The grouping statement of a statistics run: per goods key (and party or handler).
Query statement(const LineSource &src, const LineFilter &f, Grouping g);
// The totals of a statistics run (quantity, amount, and cost and margin where the source
// has them) taken from the detail rows themselves, so the grouped rows need not all be
// read for them. Each row's value is rounded to four decimals and summed as a whole
// number: the same exact totals as the grouped rows give.
Query totalsStatement(const LineSource &src, const LineFilter &f);
QList<Decimal> totals(Connection &c, const LineSource &src, const LineFilter &f);
// The rows one statistics row counted: its goods key, its group, the filter and dates.
Query drillConditions(const LineSource &src, const LineFilter &f, Grouping g, const QString &txm,
                            const QString &ppgg, const QString &dw, const QString &fenzu);
} // namespace LineStatistics

// The query dialog over detail rows: the date range, the type, the party, code, goods name
// and employee filters ("按条件查询" of the sales details, and the statistics dialogs).
// Enter moves on; in the type box it goes to comboNext; in employeeEdit it clicks queryButton.
class LineQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    LineQueryDialog(QWidget *parent, const QString &name, const LineSource &src, const QString &caption,
                    bool comboToParty);

    QCheckBox *dateCheck = nullptr;
    QDateEdit *fromDate = nullptr;
    QDateEdit *toDate = nullptr;
    QComboBox *kindCombo = nullptr;
    QLineEdit *partyEdit = nullptr;
    QLineEdit *codeEdit = nullptr;
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;

    LineFilter filter() const;
    const LineSource &source() const { return m_src; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    LineSource m_src;
};
