/*
 * Lets the counter pick a held bill: a dialog listing the rows of xsglz whose shbj is '未审核',
 * narrowed by card number, member name and, when ticked, a sales date range. The grid is bound to
 * the entry window's salesBillsModel, and search reopens that window's salesBills dataset, so the
 * grid's current row is the one choose loads. Each time the dialog is shown, the date pickers are
 * reset, the date filter is unticked and a search runs, so the list is always fresh. choose hands
 * the current row's id to CounterWindow::loadHeldBill and then accepts the dialog.
 */
#include "HeldBillPicker.h"
#include "CounterWindow.h"
#include "data/Dataset.h"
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

// m_entry is kept because both search and choose reach the bills dataset through the entry window
// rather than through a dataset of their own.
HeldBillPicker::HeldBillPicker(CounterWindow *entry) : Form(entry, u"TFxzxs1"_s), m_entry(entry)
{
    setWindowTitle(u"选择挂单（未审销售单）"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    resize(760, 420);

    auto *outer = new QVBoxLayout(this);
    billsGrid = new DbGrid(this, u"DBGrid1"_s);
    billsGrid->addColumn(u"shbj"_s, u"审核"_s, 60, Qt::AlignCenter);
    billsGrid->addColumn(u"dh"_s, u"单号"_s, 120, Qt::AlignCenter);
    billsGrid->addColumn(u"rq"_s, u"销售日期"_s, 80, Qt::AlignCenter);
    billsGrid->addColumn(u"hybm"_s, u"会员卡号"_s, 80);
    billsGrid->addColumn(u"hymc"_s, u"会员姓名"_s, 80);
    billsGrid->addColumn(u"hjsl"_s, u"销售数量"_s, 70, Qt::AlignRight | Qt::AlignVCenter);
    billsGrid->addColumn(u"hjje"_s, u"销售金额"_s, 80, Qt::AlignRight | Qt::AlignVCenter);
    billsGrid->addColumn(u"bcjf"_s, u"本次积分"_s, 70, Qt::AlignRight | Qt::AlignVCenter);
    billsGrid->addColumn(u"jsr"_s, u"业务员"_s, 70);
    billsGrid->setAuditColouring(true);
    // This model belongs to the entry window, so its rows are whatever search last reopened on
    // that window's salesBills.
    billsGrid->setDataSource(m_entry->bill().data().salesBillsModel);
    QPalette gp = billsGrid->palette();
    gp.setColor(QPalette::Base, QColor(212, 208, 200));
    billsGrid->setPalette(gp);
    outer->addWidget(billsGrid, 1);

    auto *row = new QHBoxLayout;
    memberLabel = new QLabel(u"会员"_s, this);
    memberLabel->setObjectName(u"StaticText2"_s);
    cardEdit = Build::edit(this, u"Edit1"_s, 90);
    cardEdit->setToolTip(u"会员卡号"_s);
    memberNameEdit = Build::edit(this, u"Edit2"_s, 90);
    memberNameEdit->setToolTip(u"会员姓名"_s);
    dateCheck = new QCheckBox(u"日期"_s, this);
    dateCheck->setObjectName(u"CheckBox1"_s);
    fromDateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    toDateEdit = DatePair::picker(this, u"DateTimePicker2"_s);
    // The two pickers are linked here once; the range they give is read only while dateCheck is
    // ticked.
    DatePair::keepInOrder(fromDateEdit, toDateEdit);
    searchButton = new QPushButton(u"查询"_s, this);
    searchButton->setObjectName(u"cha"_s);
    chooseButton = new QPushButton(u"选择"_s, this);
    chooseButton->setObjectName(u"xuan"_s);
    closeButton = new QPushButton(u"关闭"_s, this);
    closeButton->setObjectName(u"guan"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{memberLabel, cardEdit, memberNameEdit, dateCheck, fromDateEdit,
                                                       toDateEdit, searchButton, chooseButton, closeButton})
        row->addWidget(w);
    // With autoDefault off, Enter does not press a focused or default button on its own; the
    // onEnter calls below decide what Enter does for each widget.
    for (QPushButton *b : {searchButton, chooseButton, closeButton})
        b->setAutoDefault(false);
    outer->addLayout(row);

    setEscapeButton(closeButton);
    connect(searchButton, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    connect(chooseButton, &QPushButton::clicked, this, [this] { guarded([this] { choose(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through chooseButton->click(), so it takes the same guarded choose path
    // as the button does.
    connect(billsGrid, &DbGrid::rowDoubleClicked, this, [this] { chooseButton->click(); });
    // Enter in the name edit searches and Enter on the grid chooses, while Enter on the date
    // controls only moves focus, so the filters can be stepped through without firing a search.
    onEnter(memberNameEdit, [this] { searchButton->click(); });
    onEnter(billsGrid, [this] { chooseButton->click(); });
    onEnter(dateCheck, [this] { focusNextChild(); });
    onEnter(fromDateEdit, [this] { focusNextChild(); });
    onEnter(toDateEdit, [this] { focusNextChild(); });
}

void HeldBillPicker::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // The dates and the tick are reset on every show, so a filter left over from an earlier use
    // never hides held bills.
    DatePair::lastMonth(fromDateEdit, toDateEdit);
    dateCheck->setChecked(false);
    guarded([this] { search(); });
}

void HeldBillPicker::search()
{
    Conditions c;
    c.like(u"hybm"_s, cardEdit->text()).like(u"hymc"_s, memberNameEdit->text());
    if (dateCheck->isChecked())
        c.dateRange(u"rq"_s, fromDateEdit->date(), toDateEdit->date());
    // The raw condition is added whatever the filters are, so only rows whose shbj is '未审核' can
    // ever be listed.
    c.raw(u"shbj='未审核'"_s);
    // The rows come in id order. Focus then goes to the grid, so a following Enter chooses the
    // current row.
    m_entry->bill().data().salesBills->reopen(c.query({u"SELECT * FROM xsglz"_s}, {u"order by id"_s}));
    billsGrid->setFocus();
}

void HeldBillPicker::choose()
{
    // When the dataset is closed or empty, a warning is shown and the dialog stays open, so
    // nothing is passed to loadHeldBill.
    if (!m_entry->bill().data().salesBills->isOpen() || m_entry->bill().data().salesBills->isEmpty()) {
        Msg::warning(u"没有单据可选择！"_s);
        return;
    }
    // The bill is loaded before accept(), so the dialog closes only after loadHeldBill has
    // returned.
    m_entry->loadHeldBill(m_entry->bill().data().salesBills->value(u"id"_s).toLongLong());
    accept();
}
