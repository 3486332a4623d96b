/*
 * Builds the filter for the sales bill list from its fields and passes it to
 * SalesBillListWindow::query with order by id, then closes. dh, hybm, hymc and jsr are matched
 * with like. shbj must equal the combo's text unless 全部 is chosen. rq is bounded only while the
 * date box is ticked. The fields are reset on each show that the program makes.
 */
#include "SalesBillQueryDialog.h"
#include "SalesBillListWindow.h"
#include "ui/Conditions.h"
#include "ui/DatePair.h"
#include "ui/Form.h"
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

SalesBillQueryDialog::SalesBillQueryDialog(SalesBillListWindow *list) : QueryDialog(list, u"TFcxxsd1"_s), m_list(list)
{
    QGridLayout *g = fields();
    dateCheck = new QCheckBox(u"日期从"_s, this);
    dateCheck->setObjectName(u"CheckBox1"_s);
    fromDate = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(dateCheck, 0, 0, Qt::AlignRight);
    g->addWidget(fromDate, 0, 1);
    toLabel = Build::label(this, u"StaticText5"_s, u"　　至"_s);
    toDate = DatePair::picker(this, u"DateTimePicker2"_s);
    g->addWidget(toLabel, 1, 0, Qt::AlignRight);
    g->addWidget(toDate, 1, 1);
    DatePair::keepInOrder(fromDate, toDate);
    auditLabel = Build::label(this, u"StaticText2"_s, u"审　核"_s);
    auditCombo = new QComboBox(this);
    auditCombo->setObjectName(u"ComboBox1"_s);
    auditCombo->addItems({u"全部"_s, u"未审核"_s, u"已审核"_s});
    g->addWidget(auditLabel, 2, 0, Qt::AlignRight);
    g->addWidget(auditCombo, 2, 1);
    numberEdit = Build::labelledEdit(g, 3, 0, u"单　号"_s, u"Edit1"_s);
    cardEdit = Build::labelledEdit(g, 0, 2, u"会员卡号"_s, u"Edit2"_s);
    memberNameEdit = Build::labelledEdit(g, 1, 2, u"会员姓名"_s, u"Edit3"_s);
    employeeEdit = Build::labelledEdit(g, 2, 2, u"员　　工"_s, u"Edit4"_s);

    // Chains the tab order in the array's order: eight widgets give seven setTabOrder calls, from
    // dateCheck through employeeEdit.
    QWidget *order[] = {dateCheck, fromDate, toDate, auditCombo, numberEdit, cardEdit, memberNameEdit, employeeEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter on the date controls moves to the next widget, Enter on the combo jumps to numberEdit,
    // and Enter in the last edit runs the query.
    for (QWidget *w : {static_cast<QWidget *>(dateCheck), static_cast<QWidget *>(fromDate),
                       static_cast<QWidget *>(toDate)})
        onEnter(w, [this] { focusNextChild(); });
    onEnter(auditCombo, [this] { numberEdit->setFocus(); });
    onEnter(employeeEdit, [this] { queryButton->click(); });
}

void SalesBillQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore, and they keep what was
    // typed. Only shows made by the program reset the fields.
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {numberEdit, cardEdit, memberNameEdit, employeeEdit})
        ed->clear();
    auditCombo->setCurrentIndex(0);
    DatePair::lastMonth(fromDate, toDate);
    numberEdit->setFocus();
}

Query SalesBillQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"dh"_s, numberEdit->text()).like(u"hybm"_s, cardEdit->text()).like(u"hymc"_s, memberNameEdit->text());
    c.like(u"jsr"_s, employeeEdit->text());
    // Index 0 is 全部 and adds no condition. Index 1 or 2 compares shbj with that item's text, for
    // example '未审核'.
    if (auditCombo->currentIndex() > 0)
        c.equals(u"shbj"_s, auditCombo->currentText());
    if (dateCheck->isChecked())
        c.dateRange(u"rq"_s, fromDate->date(), toDate->date());
    // Only the condition part is built here; the list window puts SELECT * FROM xsglz in front of
    // it and the order after it.
    return c.query({});
}

void SalesBillQueryDialog::query()
{
    // This orders by id, whereas the list's own default load orders by dh.
    m_list->query(conditions(), u"order by id"_s);
    accept();
}
