#include "MemberQueryDialog.h"
#include "MemberListWindow.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include "ui/DatePair.h"
#include "util/TransDate.h"
#include <QPushButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

MemberQueryDialog::MemberQueryDialog(QWidget *parent) : QueryDialog(parent, u"TFcxkh1"_s)
{
    TransDate1 = new TransDate(this);
    TransDate1->setObjectName(u"TransDate1"_s);
    QGridLayout *g = fields();
    auto range = [this, g](int row, const QString &name, const QString &caption, QDateEdit *&from, QDateEdit *&to) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(name);
        from = DatePair::picker(this, u"DateTimePicker%1"_s.arg(row == 0 ? 1 : 3));
        to = DatePair::picker(this, u"DateTimePicker%1"_s.arg(row == 0 ? 2 : 4));
        auto *h = new QHBoxLayout;
        h->addWidget(from);
        h->addWidget(new QLabel(u"至"_s, this));
        h->addWidget(to);
        g->addWidget(box, row, 0, Qt::AlignRight);
        g->addLayout(h, row, 1);
        DatePair::keepInOrder(from, to);
        return box;
    };
    CheckBox1 = range(0, u"CheckBox1"_s, u"生日从"_s, DateTimePicker1, DateTimePicker2);
    Edit1 = Build::labelledEdit(g, 1, 0, u"卡　号"_s, u"Edit1"_s);
    Edit2 = Build::labelledEdit(g, 2, 0, u"姓　名"_s, u"Edit2"_s);
    CheckBox2 = range(3, u"CheckBox2"_s, u"开卡从"_s, DateTimePicker3, DateTimePicker4);
    Edit3 = Build::labelledEdit(g, 4, 0, u"电　　话"_s, u"Edit3"_s);
    Edit4 = Build::labelledEdit(g, 5, 0, u"地　　址"_s, u"Edit4"_s);

    QWidget *order[] = {CheckBox1, DateTimePicker1, DateTimePicker2, Edit1, Edit2,
                        CheckBox2, DateTimePicker3, DateTimePicker4, Edit3, Edit4};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter moves on everywhere but in the last field, where it queries.
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(DateTimePicker1), static_cast<QWidget *>(DateTimePicker2),
                       static_cast<QWidget *>(DateTimePicker3), static_cast<QWidget *>(DateTimePicker4)})
        onEnter(w, [this] { focusNextChild(); });
    onEnter(Edit4, [this] { BitBtn1->click(); });
}

void MemberQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {Edit1, Edit2, Edit3, Edit4})
        ed->clear();
    DatePair::lastMonth(DateTimePicker1, DateTimePicker2);
    DatePair::lastMonth(DateTimePicker3, DateTimePicker4);
    Edit1->setFocus();
}

Query MemberQueryDialog::statement()
{
    // The keys of both birthday dates, as for a solar birthday; the range compares them
    // as text, so a range over the turn of the lunar year finds nobody.
    TransDate1->setDate(DateTimePicker1->date());
    const QString from = TransDate1->LunarDate()->key();
    TransDate1->setDate(DateTimePicker2->date());
    const QString to = TransDate1->LunarDate()->key();

    Conditions c;
    c.like(u"bm"_s, Edit1->text()).like(u"mc"_s, Edit2->text());
    c.likeIfAny(u"lxdh"_s, Edit3->text()).likeIfAny(u"lxdz"_s, Edit4->text());
    if (CheckBox1->isChecked())
        c.raw(u"bz>=?"_s, {from}).raw(u"bz<=?"_s, {to});
    if (CheckBox2->isChecked())
        c.dateRange(u"kkrq"_s, DateTimePicker3->date(), DateTimePicker4->date());
    return c.query({u"SELECT * FROM kh"_s}, {u"order by id"_s});
}

void MemberQueryDialog::query()
{
    const Query lines = statement();
    if (memberListWindow)
        memberListWindow->requery(lines);
    else
        DM1->members->reopen(lines);
    accept();
}
