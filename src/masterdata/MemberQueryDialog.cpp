#include "MemberQueryDialog.h"
#include "MemberListWindow.h"
#include "data/Dataset.h"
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

// Builds the member query dialog and turns its fields into a statement on table kh. The
// constructor lays out two check-boxed date ranges around the card, name, phone and address edits.
// Each show the program makes clears the edits, resets both ranges and focuses the card edit.
// query() runs the statement against the open member list, or reopens the members dataset when no
// list is open, then closes the dialog.
MemberQueryDialog::MemberQueryDialog(QWidget *parent) : QueryDialog(parent, u"TFcxkh1"_s)
{
    TransDate1 = new TransDate(this);
    TransDate1->setObjectName(u"TransDate1"_s);
    QGridLayout *g = fields();
    // Adds one check box and its two date pickers at the given grid row. Row 0 takes pickers 1 and
    // 2, and any other row takes 3 and 4. The pair is then passed to DatePair::keepInOrder.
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
    birthdayCheck = range(0, u"CheckBox1"_s, u"生日从"_s, birthdayFrom, birthdayTo);
    cardEdit = Build::labelledEdit(g, 1, 0, u"卡　号"_s, u"Edit1"_s);
    nameEdit = Build::labelledEdit(g, 2, 0, u"姓　名"_s, u"Edit2"_s);
    openedCheck = range(3, u"CheckBox2"_s, u"开卡从"_s, openedFrom, openedTo);
    phoneEdit = Build::labelledEdit(g, 4, 0, u"电　　话"_s, u"Edit3"_s);
    addressEdit = Build::labelledEdit(g, 5, 0, u"地　　址"_s, u"Edit4"_s);

    // Tab follows the visual order, with each check box before its two dates.
    QWidget *order[] = {birthdayCheck, birthdayFrom, birthdayTo, cardEdit, nameEdit,
                        openedCheck, openedFrom, openedTo, phoneEdit, addressEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter moves on everywhere but in the last field, where it queries.
    for (QWidget *w : {static_cast<QWidget *>(birthdayCheck), static_cast<QWidget *>(openedCheck),
                       static_cast<QWidget *>(birthdayFrom), static_cast<QWidget *>(birthdayTo),
                       static_cast<QWidget *>(openedFrom), static_cast<QWidget *>(openedTo)})
        onEnter(w, [this] { focusNextChild(); });
    onEnter(addressEdit, [this] { queryButton->click(); });
}

void MemberQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // A spontaneous show, one coming from the window system, keeps what was typed. Only shows made
    // by the program reset the fields.
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {cardEdit, nameEdit, phoneEdit, addressEdit})
        ed->clear();
    DatePair::lastMonth(birthdayFrom, birthdayTo);
    DatePair::lastMonth(openedFrom, openedTo);
    cardEdit->setFocus();
}

Query MemberQueryDialog::statement()
{
    // The keys of both birthday dates, as for a solar birthday; the range compares them
    // as text, so a range over the turn of the lunar year finds nobody.
    TransDate1->setDate(birthdayFrom->date());
    const QString from = TransDate1->LunarDate()->key();
    TransDate1->setDate(birthdayTo->date());
    const QString to = TransDate1->LunarDate()->key();

    // Card and name always go in through like(). Phone and address go through likeIfAny(), as the
    // supplier query does for the fields it uses only when typed.
    Conditions c;
    c.like(u"bm"_s, cardEdit->text()).like(u"mc"_s, nameEdit->text());
    c.likeIfAny(u"lxdh"_s, phoneEdit->text()).likeIfAny(u"lxdz"_s, addressEdit->text());
    // Both keys are computed even when the box is unchecked, but they are used only when it is
    // checked. They are compared with bz, the column that Birthday::convertAll fills with the
    // lunar key.
    if (birthdayCheck->isChecked())
        c.raw(u"bz>=?"_s, {from}).raw(u"bz<=?"_s, {to});
    if (openedCheck->isChecked())
        c.dateRange(u"kkrq"_s, openedFrom->date(), openedTo->date());
    return c.query({u"SELECT * FROM kh"_s}, {u"order by id"_s});
}

void MemberQueryDialog::query()
{
    const Query lines = statement();
    // memberListWindow is a QPointer, so it is null once the list window is destroyed. In that
    // case the members dataset is reopened directly.
    if (memberListWindow)
        memberListWindow->requery(lines);
    else
        DM1->members->reopen(lines);
    accept();
}
