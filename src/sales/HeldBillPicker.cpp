#include "HeldBillPicker.h"
#include "CounterWindow.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include "ui/DatePair.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HeldBillPicker::HeldBillPicker(CounterWindow *entry) : Form(entry, u"TFxzxs1"_s), m_entry(entry)
{
    setWindowTitle(u"选择挂单（未审销售单）"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    resize(760, 420);

    auto *outer = new QVBoxLayout(this);
    DBGrid1 = new DbGrid(this, u"DBGrid1"_s);
    DBGrid1->addColumn(u"shbj"_s, u"审核"_s, 60, Qt::AlignCenter);
    DBGrid1->addColumn(u"dh"_s, u"单号"_s, 120, Qt::AlignCenter);
    DBGrid1->addColumn(u"rq"_s, u"销售日期"_s, 80, Qt::AlignCenter);
    DBGrid1->addColumn(u"hybm"_s, u"会员卡号"_s, 80);
    DBGrid1->addColumn(u"hymc"_s, u"会员姓名"_s, 80);
    DBGrid1->addColumn(u"hjsl"_s, u"销售数量"_s, 70, Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->addColumn(u"hjje"_s, u"销售金额"_s, 80, Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->addColumn(u"bcjf"_s, u"本次积分"_s, 70, Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->addColumn(u"jsr"_s, u"业务员"_s, 70);
    DBGrid1->setAuditColouring(true);
    DBGrid1->setDataSource(DM1->salesBillsModel);
    QPalette gp = DBGrid1->palette();
    gp.setColor(QPalette::Base, QColor(212, 208, 200));
    DBGrid1->setPalette(gp);
    outer->addWidget(DBGrid1, 1);

    auto *row = new QHBoxLayout;
    StaticText2 = new QLabel(u"会员"_s, this);
    StaticText2->setObjectName(u"StaticText2"_s);
    Edit1 = Build::edit(this, u"Edit1"_s, 90);
    Edit1->setToolTip(u"会员卡号"_s);
    Edit2 = Build::edit(this, u"Edit2"_s, 90);
    Edit2->setToolTip(u"会员姓名"_s);
    CheckBox1 = new QCheckBox(u"日期"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    DateTimePicker2 = DatePair::picker(this, u"DateTimePicker2"_s);
    DatePair::keepInOrder(DateTimePicker1, DateTimePicker2);
    cha = new QPushButton(u"查询"_s, this);
    cha->setObjectName(u"cha"_s);
    xuan = new QPushButton(u"选择"_s, this);
    xuan->setObjectName(u"xuan"_s);
    guan = new QPushButton(u"关闭"_s, this);
    guan->setObjectName(u"guan"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{StaticText2, Edit1, Edit2, CheckBox1, DateTimePicker1,
                                                       DateTimePicker2, cha, xuan, guan})
        row->addWidget(w);
    for (QPushButton *b : {cha, xuan, guan})
        b->setAutoDefault(false);
    outer->addLayout(row);

    setEscapeButton(guan);
    connect(cha, &QPushButton::clicked, this, [this] { guarded([this] { chaClick(); }); });
    connect(xuan, &QPushButton::clicked, this, [this] { guarded([this] { xuanClick(); }); });
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &DbGrid::rowDoubleClicked, this, [this] { xuan->click(); });
    onEnter(Edit2, [this] { cha->click(); });
    onEnter(DBGrid1, [this] { xuan->click(); });
    onEnter(CheckBox1, [this] { focusNextChild(); });
    onEnter(DateTimePicker1, [this] { focusNextChild(); });
    onEnter(DateTimePicker2, [this] { focusNextChild(); });
}

void HeldBillPicker::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    DatePair::lastMonth(DateTimePicker1, DateTimePicker2);
    CheckBox1->setChecked(false);
    guarded([this] { chaClick(); });
}

void HeldBillPicker::chaClick()
{
    Conditions c;
    c.like(u"hybm"_s, Edit1->text()).like(u"hymc"_s, Edit2->text());
    if (CheckBox1->isChecked())
        c.dateRange(u"rq"_s, DateTimePicker1->date(), DateTimePicker2->date());
    c.raw(u"shbj='未审核'"_s);
    DM1->salesBills->reopen(c.query({u"SELECT * FROM xsglz"_s}, {u"order by id"_s}));
    DBGrid1->setFocus();
}

void HeldBillPicker::xuanClick()
{
    if (!DM1->salesBills->isOpen() || DM1->salesBills->isEmpty()) {
        Msg::warning(u"没有单据可选择！"_s);
        return;
    }
    m_entry->loadHeldBill(DM1->salesBills->value(u"id"_s).toLongLong());
    accept();
}
