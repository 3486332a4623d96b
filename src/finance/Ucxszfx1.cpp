/*
 * Builds the query dialog for other income and expenses: an optional date range behind a checkbox,
 * a category combo, and item and employee boxes. Each show made by the program resets every field
 * and sets the dates to the last-month pair. conditions turns the filled-in fields into condition
 * lines. query passes those lines to the run callback and then closes the dialog.
 */
#include "Ucxszfx1.h"
#include "data/Sql.h"
#include "ui/Conditions.h"
#include "ui/DatePair.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TFcxszfx1::TFcxszfx1(QWidget *parent, Run run) : QueryDialog(parent, u"TFcxszfx1"_s), m_run(std::move(run))
{
    QGridLayout *g = fields();
    CheckBox1 = new QCheckBox(u"日期从"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(CheckBox1, 0, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker1, 0, 1);
    DateTimePicker2 = DatePair::picker(this, u"DateTimePicker2"_s);
    g->addWidget(new QLabel(u"至"_s, this), 0, 2, Qt::AlignRight);
    g->addWidget(DateTimePicker2, 0, 3);
    DatePair::keepInOrder(DateTimePicker1, DateTimePicker2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({u"全部"_s, u"收入"_s, u"支出"_s});
    g->addWidget(new QLabel(u"类别"_s, this), 1, 0, Qt::AlignRight);
    g->addWidget(ComboBox1, 1, 1);
    Edit1 = Build::labelledEdit(g, 2, 0, u"收支项目"_s, u"Edit1"_s);
    Edit2 = Build::labelledEdit(g, 2, 2, u"员工"_s, u"Edit2"_s);

    // The tab order follows the layout: the checkbox, both dates, the category, then item and
    // employee.
    QWidget *order[] = {CheckBox1, DateTimePicker1, DateTimePicker2, ComboBox1, Edit1, Edit2};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter on the checkbox or either date moves to the next field. Enter on the category jumps to
    // the item box, and Enter on the employee box clicks BitBtn1.
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(DateTimePicker1),
                       static_cast<QWidget *>(DateTimePicker2)})
        onEnter(w, [this] { focusNextChild(); });
    onEnter(ComboBox1, [this] { Edit1->setFocus(); });
    onEnter(Edit2, [this] { BitBtn1->click(); });
    setFixedSize(sizeHint().expandedTo(QSize(482, 183)));
}

void TFcxszfx1::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // A spontaneous show, one coming from the window system, keeps what was typed; only a show
    // made by the program resets.
    if (e->spontaneous())
        return;
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
    CheckBox1->setChecked(false);
    DatePair::lastMonth(DateTimePicker1, DateTimePicker2);
    Edit1->setFocus();
}

QStringList TFcxszfx1::conditions() const
{
    Conditions c;
    // Empty item or employee text is passed to like as it is.
    c.like(u"xm"_s, Edit1->text()).like(u"jsr"_s, Edit2->text());
    // Index 0 is "全部" and adds no category condition; indexes 1 and 2 match lb against "收入" or
    // "支出".
    if (ComboBox1->currentIndex() > 0)
        c.equals(u"lb"_s, ComboBox1->currentText());
    // The dates count only while the checkbox is ticked.
    if (CheckBox1->isChecked())
        c.dateRange(u"rq"_s, DateTimePicker1->date(), DateTimePicker2->date());
    return c.lines();
}

void TFcxszfx1::query()
{
    // The callback gets the lines before accept closes the dialog.
    m_run(conditions());
    accept();
}
