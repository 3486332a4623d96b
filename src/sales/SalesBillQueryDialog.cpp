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
    CheckBox1 = new QCheckBox(u"日期从"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(CheckBox1, 0, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker1, 0, 1);
    StaticText5 = Build::label(this, u"StaticText5"_s, u"　　至"_s);
    DateTimePicker2 = DatePair::picker(this, u"DateTimePicker2"_s);
    g->addWidget(StaticText5, 1, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker2, 1, 1);
    DatePair::keepInOrder(DateTimePicker1, DateTimePicker2);
    StaticText2 = Build::label(this, u"StaticText2"_s, u"审　核"_s);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({u"全部"_s, u"未审核"_s, u"已审核"_s});
    g->addWidget(StaticText2, 2, 0, Qt::AlignRight);
    g->addWidget(ComboBox1, 2, 1);
    Edit1 = Build::labelledEdit(g, 3, 0, u"单　号"_s, u"Edit1"_s);
    Edit2 = Build::labelledEdit(g, 0, 2, u"会员卡号"_s, u"Edit2"_s);
    Edit3 = Build::labelledEdit(g, 1, 2, u"会员姓名"_s, u"Edit3"_s);
    Edit4 = Build::labelledEdit(g, 2, 2, u"员　　工"_s, u"Edit4"_s);

    QWidget *order[] = {CheckBox1, DateTimePicker1, DateTimePicker2, ComboBox1, Edit1, Edit2, Edit3, Edit4};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(DateTimePicker1),
                       static_cast<QWidget *>(DateTimePicker2)})
        onEnter(w, [this] { focusNextChild(); });
    onEnter(ComboBox1, [this] { Edit1->setFocus(); });
    onEnter(Edit4, [this] { queryButton->click(); });
}

void SalesBillQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {Edit1, Edit2, Edit3, Edit4})
        ed->clear();
    ComboBox1->setCurrentIndex(0);
    DatePair::lastMonth(DateTimePicker1, DateTimePicker2);
    Edit1->setFocus();
}

Query SalesBillQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"dh"_s, Edit1->text()).like(u"hybm"_s, Edit2->text()).like(u"hymc"_s, Edit3->text());
    c.like(u"jsr"_s, Edit4->text());
    if (ComboBox1->currentIndex() > 0)
        c.equals(u"shbj"_s, ComboBox1->currentText());
    if (CheckBox1->isChecked())
        c.dateRange(u"rq"_s, DateTimePicker1->date(), DateTimePicker2->date());
    return c.query({});
}

void SalesBillQueryDialog::query()
{
    m_list->query(conditions(), u"order by id"_s);
    accept();
}
