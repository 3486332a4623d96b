/*
 * Builds the query dialog shared by the document lists: a date-range row and an optional
 * drop-down, with the subclass's edits added after them. Once the subclass has added its fields,
 * finish() wires the Enter keys and the first focus. showEvent resets every field each time the
 * program shows the dialog. The subclass's conditions() combines dateLine, auditLine and its own
 * lines, and query() hands the result to the owning list before closing.
 */
#include "DocumentListQuery.h"
#include "Conditions.h"
#include "DatePair.h"
#include "DocumentList.h"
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

DocumentListQuery::DocumentListQuery(DocumentList *list, const QString &name, const QString &comboCaption,
                                     const QStringList &comboItems, const QString &caption)
    : QueryDialog(list, name, caption), m_list(list)
{
    QGridLayout *g = fields();
    const DatePair::Range dates = DatePair::rangeRow(this, g);
    dateCheck = dates.box;
    fromDate = dates.from;
    toDate = dates.to;
    // Enter in the check box or in either date moves to the next field.
    for (QWidget *w : {static_cast<QWidget *>(dateCheck), static_cast<QWidget *>(fromDate),
                       static_cast<QWidget *>(toDate)})
        onEnter(w, [this] { focusNextChild(); });
    // With no items there is no drop-down and kindCombo stays nullptr, which finish, showEvent and
    // auditLine all test.
    if (!comboItems.isEmpty()) {
        kindCombo = new QComboBox(this);
        kindCombo->setObjectName(u"ComboBox1"_s);
        kindCombo->addItems(comboItems);
        addField(comboCaption, kindCombo);
    }
}

void DocumentListQuery::finish(QWidget *comboNext, QWidget *firstFocus, QWidget *last)
{
    // Enter in the drop-down is wired only when both the drop-down and comboNext exist.
    if (kindCombo && comboNext)
        onEnter(kindCombo, [comboNext] { comboNext->setFocus(); });
    m_first = firstFocus;
    if (last)
        onEnter(last, [this] { queryButton->click(); });
}

void DocumentListQuery::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // Shows that come from the window system keep what was typed; only shows made by the program
    // reset the fields.
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : findChildren<QLineEdit *>()) {
        // Line edits that belong to spin boxes, such as the date edits' own editors, are skipped
        // so their dates are not blanked.
        if (!ed->parent()->inherits("QAbstractSpinBox"))
            ed->clear();
    }
    dateCheck->setChecked(false);
    if (kindCombo)
        kindCombo->setCurrentIndex(0);
    DatePair::lastMonth(fromDate, toDate);
    if (m_first)
        m_first->setFocus();
}

void DocumentListQuery::dateLine(Conditions &c, const QString &column) const
{
    if (dateCheck->isChecked())
        c.dateRange(column, fromDate->date(), toDate->date());
}

void DocumentListQuery::auditLine(Conditions &c) const
{
    if (!kindCombo)
        return;
    const QString item = kindCombo->currentText();
    // Any other item, such as an "all" first item, adds no condition.
    if (item == u"已审核"_s || item == u"未审核"_s)
        c.equals(u"shbj"_s, item);
}

void DocumentListQuery::query()
{
    m_list->query(conditions());
    accept();
}
