/*
 * Turns a detail-row query dialog's inputs into SQL. LineQueryDialog builds the filter widgets and
 * reads them into a LineFilter, and LineFilter::conditions makes its where clause. LineStatistics
 * builds the grouped statement, the totals statement and the drill-down conditions from one source
 * and one filter. Because all three reuse the same conditions, a drill-down lists exactly the rows
 * its statistics row summed.
 */
#include "LineQuery.h"
#include "Conditions.h"
#include "DatePair.h"
#include "Form.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

Query LineFilter::conditions(const LineSource &src) const
{
    // A blank box matches every value that is there: "is not null" says the same as
    // "like '%%'" without matching a pattern on each of a million rows.
    Conditions c;
    auto like = [&c](const QString &column, const QString &text) {
        if (text.isEmpty())
            c.raw(column + u" is not null"_s);
        else
            c.like(column, text);
    };
    like(src.partyColumn, party);
    like(u"txm"_s, code);
    like(u"ppgg"_s, name);
    like(u"jsr"_s, employee);
    // Type 1 keeps positive quantities and type 2 negative ones; 0 or any other value adds no
    // quantity condition.
    if (type == 1)
        c.raw(u"sl>0"_s);
    else if (type == 2)
        c.raw(u"sl<0"_s);
    if (dated)
        c.dateRange(u"rq"_s, from, to);
    return c.query({});
}

namespace LineStatistics {
namespace {
QString groupColumn(const LineSource &src, Grouping g)
{
    return g == Grouping::Party ? src.partyColumn : g == Grouping::Employee ? u"jsr"_s : QString();
}
} // namespace

Query statement(const LineSource &src, const LineFilter &f, Grouping g)
{
    const QString group = groupColumn(src, g);
    QString select = u"select "_s;
    if (!group.isEmpty())
        select += group + u" as fenzu,"_s;
    select += u"txm,ppgg,dw,sum(sl)as zsl,sum(je)as zje"_s;
    if (src.costs)
        select += u",sum(cbje)as zcb,sum(maoli)as zmaoli"_s;
    select += u" from "_s + src.table;
    Query lines(select);
    lines << f.conditions(src);
    // Ordered by the whole grouping key, so the engine can read the groups in index order
    // (the covering indexes on the detail rows) instead of sorting them again; rows that
    // share a code or a group come in key order, as they always did.
    if (group.isEmpty())
        lines.add(u"group by txm,ppgg,dw"_s).add(u"order by txm,ppgg,dw"_s);
    else
        lines.add(u"group by %1,txm,ppgg,dw"_s.arg(group)).add(u"order by %1,txm,ppgg,dw"_s.arg(group));
    return lines;
}

Query totalsStatement(const LineSource &src, const LineFilter &f)
{
    QStringList columns{u"sl"_s, u"je"_s};
    if (src.costs)
        columns << u"cbje"_s << u"maoli"_s;
    QStringList sums;
    for (const QString &c : columns)
        sums << u"sum(cast(round(%1*10000) as bigint))"_s.arg(c);
    return Query(u"select "_s + sums.join(u',') + u" from "_s + src.table) << f.conditions(src);
}

QList<Decimal> totals(Connection &c, const LineSource &src, const LineFilter &f)
{
    const Query q = totalsStatement(src, f);
    const QList<QVariantList> rows = c.rows(q.text(), q.values);
    // When no row comes back, the list is empty and so is the result.
    const QVariantList sums = rows.value(0);
    QList<Decimal> out;
    // Whole numbers of ten-thousandths (another engine may hand them back as a decimal).
    for (const QVariant &v : sums)
        out << Decimal::fromRaw(v.typeId() == QMetaType::LongLong ? v.toLongLong() : Dataset::toDecimal(v).raw() / Decimal::Scale);
    return out;
}

Query drillConditions(const LineSource &src, const LineFilter &f, Grouping g, const QString &txm,
                            const QString &ppgg, const QString &dw, const QString &fenzu)
{
    Conditions c;
    // The three goods-key columns pin the one statistics row; the group column is added only when
    // the run was grouped.
    c.equals(u"ppgg"_s, ppgg).equals(u"txm"_s, txm).equals(u"dw"_s, dw);
    const QString group = groupColumn(src, g);
    if (!group.isEmpty())
        c.equals(group, fenzu);
    Query q = c.query({});
    // The filter of the run, its "where" turned into "and".
    const Query filter = f.conditions(src);
    for (const QString &l : filter.lines)
        q.lines << (l.startsWith(u"where "_s) ? u"and "_s + l.mid(6) : l);
    // The filter's bound values follow the equality values, in the order their placeholders
    // appear.
    q.values << filter.values;
    return q;
}
} // namespace LineStatistics

LineQueryDialog::LineQueryDialog(QWidget *parent, const QString &name, const LineSource &src, const QString &caption,
                                 bool comboToParty)
    : QueryDialog(parent, name, caption), m_src(src)
{
    QGridLayout *g = fields();
    const DatePair::Range dates = DatePair::rangeRow(this, g);
    dateCheck = dates.box;
    fromDate = dates.from;
    toDate = dates.to;
    kindCombo = new QComboBox(this);
    kindCombo->setObjectName(u"ComboBox1"_s);
    kindCombo->addItems({u"全部"_s, src.inCaption, u"退货"_s});
    g->addWidget(new QLabel(u"类型"_s, this), 1, 0, Qt::AlignRight);
    g->addWidget(kindCombo, 1, 1);
    partyEdit = Build::labelledEdit(g, 2, 0, src.partyCaption, u"Edit4"_s);
    codeEdit = Build::labelledEdit(g, 3, 0, u"编码"_s, u"Edit1"_s);
    goodsNameEdit = Build::labelledEdit(g, 4, 0, u"商品名称"_s, u"Edit2"_s);
    employeeEdit = Build::labelledEdit(g, 5, 0, u"员工"_s, u"Edit3"_s);

    // Tab follows this order, with the dates first and the employee box last.
    QWidget *order[] = {dateCheck, fromDate, toDate, kindCombo, partyEdit, codeEdit, goodsNameEdit, employeeEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget *w : {static_cast<QWidget *>(dateCheck), static_cast<QWidget *>(fromDate),
                       static_cast<QWidget *>(toDate), static_cast<QWidget *>(partyEdit),
                       static_cast<QWidget *>(codeEdit), static_cast<QWidget *>(goodsNameEdit)})
        onEnter(w, [this] { focusNextChild(); });
    // Enter in the type box jumps to the party box when comboToParty is set, otherwise to the code
    // box. Enter in the employee box runs the query.
    onEnter(kindCombo, [this, comboToParty] { (comboToParty ? partyEdit : codeEdit)->setFocus(); });
    onEnter(employeeEdit, [this] { queryButton->click(); });
}

void LineQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // A spontaneous show, such as restoring a minimised window, keeps what was typed. A show by
    // the program resets every filter.
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {codeEdit, goodsNameEdit, employeeEdit, partyEdit})
        ed->clear();
    dateCheck->setChecked(false);
    kindCombo->setCurrentIndex(0);
    DatePair::lastMonth(fromDate, toDate);
    partyEdit->setFocus();
}

LineFilter LineQueryDialog::filter() const
{
    LineFilter f;
    f.party = partyEdit->text();
    f.code = codeEdit->text();
    f.name = goodsNameEdit->text();
    f.employee = employeeEdit->text();
    // The combo's index is the type: its items are all, the inbound caption and returns, matching
    // 0, 1 and 2.
    f.type = kindCombo->currentIndex();
    f.dated = dateCheck->isChecked();
    f.from = fromDate->date();
    f.to = toDate->date();
    return f;
}
