#include "RepaymentEntry.h"
#include "DebtPicker.h"
#include "DebtView.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "finance/logic/Amount.h"
#include "finance/logic/Debts.h"
#include "masterdata/CodeField.h"
#include "masterdata/EmployeePicker.h"
#include "ui/DatePair.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include "ui/Selection.h"
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

RepaymentEntry::RepaymentEntry(const DebtView &view, QWidget *parent)
    : EntryDialog(parent, view.repayEntryName), m_view(view)
{
    QGridLayout *g = fields();
    int row = 0;
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), row, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker1, row++, 1);

    Edit1 = addEdit(view.payerCaption, u"Edit1"_s, row);
    makeReadOnly(Edit1);
    if (view.member) {
        Edit7 = new QLineEdit(this);
        Edit7->setObjectName(u"Edit7"_s);
        makeReadOnly(Edit7);
        g->addWidget(Edit7, row, 2);
    }
    SpeedButton1 = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择欠款帐单"_s);
    g->addWidget(SpeedButton1, row++, 3);
    Edit2 = addEdit(u"单号"_s, u"Edit2"_s, row++);
    makeReadOnly(Edit2);
    Edit3 = addEdit(view.owedCaption, u"Edit3"_s, row++);
    makeReadOnly(Edit3);
    Edit3->setText(u"0"_s);
    Edit3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit4 = addEdit(view.payCaption, u"Edit4"_s, row);
    Edit4->setText(u"0"_s);
    Edit4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberEdit::attach(Edit4, true, u"0.00"_s);
    g->addWidget(new QLabel(view.payNote, this), row++, 2);
    Edit5 = addEdit(u"经办人"_s, u"Edit5"_s, row);
    makeReadOnly(Edit5);
    SpeedButton2 = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(SpeedButton2, row++, 3);
    Edit6 = addEdit(u"备注说明"_s, u"Edit6"_s, row++);
    g->addWidget(Edit6, row - 1, 1, 1, 3);

    Selection::setReceiver(view.repayTag, this);
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &dh) {
        guarded([this, dh] { Edit3->setText(Debts::owedOn(*DM1, *m_view.side, dh).toString()); });
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickDebt(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { pickHandler(); }); });
    onDoubleClick(Edit1, [this] { pickDebt(); });
    if (Edit7)
        onDoubleClick(Edit7, [this] { pickDebt(); });
    onDoubleClick(Edit5, [this] { pickHandler(); });

    auto billEnter = [this] {
        if (Edit2->text().trimmed().isEmpty())
            pickDebt();
        else
            Edit4->setFocus();
    };
    for (QLineEdit *e : {Edit1, Edit7, Edit2})
        if (e)
            onEnter(e, billEnter);
    onEnter(Edit5, [this] {
        if (Edit5->text().trimmed().isEmpty())
            pickHandler();
        else
            Edit6->setFocus();
    });
    onEnter(Edit6, [this] { BitBtn1->click(); });
    onEnter(DateTimePicker1, [this] { focusNextChild(); });

    DateTimePicker1->setDate(QDate::currentDate());
    setFixedSize(sizeHint().expandedTo(QSize(392, 313)));
}

void RepaymentEntry::pickDebt()
{
    DebtPicker picker(m_view, this);
    Modal::run(&picker);
}

void RepaymentEntry::pickHandler()
{
    EmployeePicker picker(this);
    picker.setTag(m_view.repayTag);
    Modal::run(&picker);
}

void RepaymentEntry::prepareAdd()
{
    setWindowTitle(m_view.repayAdd);
    setMode(EntryDialog::Mode::Add);
    DateTimePicker1->setDate(QDate::currentDate());
}

void RepaymentEntry::fillFromCurrent()
{
    setWindowTitle(m_view.repayModify);
    setMode(EntryDialog::Mode::Modify);
    Dataset *ds = m_view.side->repaySet(*DM1);
    m_row = ds->currentRowid();
    const QStringList &party = m_view.side->party;
    DateTimePicker1->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    Edit1->setText(ds->text(party[0]));
    if (Edit7)
        Edit7->setText(ds->text(party[1]));
    const QString je = ds->text(u"je"_s), jsr = ds->text(u"jsr"_s), bz = ds->text(u"bz"_s);
    Edit4->setText(je);
    Edit5->setText(jsr);
    Edit6->setText(bz);
    Edit2->setText(ds->text(u"dh"_s));   // looks the debt up
}

void RepaymentEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    Edit1->setFocus();
}

void RepaymentEntry::save()
{
    const Amount a = Amount::normalise(Edit4->text(), m_view.payCaption, true);
    if (!a.ok) {
        Msg::warning(a.message);
        Edit4->setFocus();
        return;
    }
    Edit4->setText(a.text);
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::info(text);
        focus->setFocus();
    };
    bool owedOk = false;
    const Decimal owed = Decimal::parse(Edit3->text(), &owedOk);
    if (Edit2->text().trimmed().isEmpty())
        return refuse(u"帐单不可为空！"_s, Edit1);
    if (!owedOk || owed.isZero())
        return refuse(m_view.owedZero, Edit3);
    if (a.value.isZero())
        return refuse(m_view.payZero, Edit4);
    if (Edit5->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, Edit5);

    Debts::Repayment r;
    r.rq = DateTimePicker1->date();
    r.dh = Edit2->text();
    r.party = QStringList{Edit1->text()};
    if (Edit7)
        r.party << Edit7->text();
    r.je = a.value;
    r.jsr = Edit5->text();
    r.bz = Edit6->text();
    r.row = m_row;
    const bool add = isAdd();
    const qint64 row = Debts::saveRepayment(*DM1, *m_view.side, add ? Debts::Mode::New : Debts::Mode::Modify, r);
    // The list follows the repayment saved (when its statement selects it).
    if (Dataset *ds = m_view.side->repaySet(*DM1); ds->isOpen()) {
        ds->refreshIfOutdated();
        ds->gotoRowid(row);
    }
    if (saved)
        saved();
    if (!add) {
        accept();
        return;
    }
    Edit1->setFocus();
    Edit1->clear();
    if (Edit7)
        Edit7->clear();
    Edit2->clear();
    Edit6->clear();
    Edit3->setText(u"0"_s);
    Edit4->setText(u"0"_s);
}
