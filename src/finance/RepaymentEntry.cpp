/*
 * Builds the dialog that enters or modifies one repayment against a debt, with its labels and
 * captions taken from the DebtView it is given. The caller runs prepareAdd or fillFromCurrent
 * before showing it; RepaymentList does this. The bill number box drives the owed box: every
 * change of its text looks the debt up again. This holds whether the text comes from the debt
 * picker or from the stored row. save checks the typed amount and the required boxes, then hands a
 * Debts::Repayment to Debts::saveRepayment. It then moves the list's dataset to the saved row and
 * calls saved. A modify then closes the dialog, while an add clears the boxes for the next
 * repayment.
 */
#include "RepaymentEntry.h"
#include "DebtPicker.h"
#include "DebtView.h"
#include "data/Dataset.h"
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
    dateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), row, 0, Qt::AlignRight);
    g->addWidget(dateEdit, row++, 1);

    payerEdit = addEdit(view.payerCaption, u"Edit1"_s, row);
    makeReadOnly(payerEdit);
    // memberNameEdit exists only for a view with a member column, so every later use checks it for
    // null first.
    if (view.member) {
        memberNameEdit = new QLineEdit(this);
        memberNameEdit->setObjectName(u"Edit7"_s);
        makeReadOnly(memberNameEdit);
        g->addWidget(memberNameEdit, row, 2);
    }
    pickDebtButton = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择欠款帐单"_s);
    g->addWidget(pickDebtButton, row++, 3);
    debtNumberEdit = addEdit(u"单号"_s, u"Edit2"_s, row++);
    makeReadOnly(debtNumberEdit);
    owedEdit = addEdit(view.owedCaption, u"Edit3"_s, row++);
    makeReadOnly(owedEdit);
    // The owed box starts at "0", so save refuses with owedZero until a bill's lookup fills it in.
    owedEdit->setText(u"0"_s);
    owedEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paymentEdit = addEdit(view.payCaption, u"Edit4"_s, row);
    paymentEdit->setText(u"0"_s);
    paymentEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberEdit::attach(paymentEdit, true, u"0.00"_s);
    g->addWidget(new QLabel(view.payNote, this), row++, 2);
    handlerEdit = addEdit(u"经办人"_s, u"Edit5"_s, row);
    makeReadOnly(handlerEdit);
    pickHandlerButton = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(pickHandlerButton, row++, 3);
    remarkEdit = addEdit(u"备注说明"_s, u"Edit6"_s, row++);
    // row was already advanced, so row - 1 is the remark's own row; adding the widget again makes
    // it span columns 1 to 3.
    g->addWidget(remarkEdit, row - 1, 1, 1, 3);

    // Runs on every change of the number, including those from pickDebt and fillFromCurrent. An
    // unknown number shows 0, as Debts::owedOn returns an empty Decimal when no row matches.
    connect(debtNumberEdit, &QLineEdit::textChanged, this, [this](const QString &dh) {
        guarded([this, dh] { owedEdit->setText(Debts::owedOn(*DM1, *m_view.side, dh).toString()); });
    });
    connect(pickDebtButton, &QToolButton::clicked, this, [this] { guarded([this] { pickDebt(); }); });
    connect(pickHandlerButton, &QToolButton::clicked, this, [this] { guarded([this] { pickHandler(); }); });
    onDoubleClick(payerEdit, [this] { pickDebt(); });
    if (memberNameEdit)
        onDoubleClick(memberNameEdit, [this] { pickDebt(); });
    onDoubleClick(handlerEdit, [this] { pickHandler(); });

    // Enter on the payer, member or number box opens the debt picker while no bill is chosen; once
    // one is, it moves on to the payment.
    auto billEnter = [this] {
        if (debtNumberEdit->text().trimmed().isEmpty())
            pickDebt();
        else
            paymentEdit->setFocus();
    };
    // memberNameEdit is null for a supplier view, hence the check.
    for (QLineEdit *e : {payerEdit, memberNameEdit, debtNumberEdit})
        if (e)
            onEnter(e, billEnter);
    onEnter(handlerEdit, [this] {
        if (handlerEdit->text().trimmed().isEmpty())
            pickHandler();
        else
            remarkEdit->setFocus();
    });
    // Enter on the remark, the last box, saves through the dialog's save button.
    onEnter(remarkEdit, [this] { saveButton->click(); });
    onEnter(dateEdit, [this] { focusNextChild(); });

    dateEdit->setDate(QDate::currentDate());
    // The dialog is fixed at its size hint, but never smaller than 392 by 313.
    setFixedSize(sizeHint().expandedTo(QSize(392, 313)));
}

void RepaymentEntry::pickDebt()
{
    DebtPicker picker(m_view, this);
    // The picked debt fills the boxes. party.value gives an empty string for a missing index, so a
    // one-column party leaves the member box empty.
    connect(&picker, &DebtPicker::picked, this, [this](const PickedDebt &debt) {
        payerEdit->setText(debt.party.value(0));
        if (memberNameEdit)
            memberNameEdit->setText(debt.party.value(1));
        debtNumberEdit->setText(debt.number);   // last: it looks the debt up
    });
    Modal::run(&picker);
}

void RepaymentEntry::pickHandler()
{
    EmployeePicker picker(this);
    // The picked employee goes straight into the handler box.
    connect(&picker, &EmployeePicker::picked, handlerEdit, &QLineEdit::setText);
    Modal::run(&picker);
}

// Sets the add title and mode, and resets the date to today for each new entry.
void RepaymentEntry::prepareAdd()
{
    setWindowTitle(m_view.repayAdd);
    setMode(EntryDialog::Mode::Add);
    dateEdit->setDate(QDate::currentDate());
}

void RepaymentEntry::fillFromCurrent()
{
    setWindowTitle(m_view.repayModify);
    setMode(EntryDialog::Mode::Modify);
    Dataset *ds = m_view.side->repaySet(*DM1);
    // Kept so that save's modify rewrites this rowid.
    m_row = ds->currentRowid();
    const QStringList &party = m_view.side->party;
    // rq is stored as yyyy-MM-dd text, the same form Debts writes.
    dateEdit->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    payerEdit->setText(ds->text(party[0]));
    if (memberNameEdit)
        memberNameEdit->setText(ds->text(party[1]));
    const QString je = ds->text(u"je"_s), jsr = ds->text(u"jsr"_s), bz = ds->text(u"bz"_s);
    paymentEdit->setText(je);
    handlerEdit->setText(jsr);
    remarkEdit->setText(bz);
    // The owed amount shown is what the debt holds now, which is after this repayment's own
    // posting.
    debtNumberEdit->setText(ds->text(u"dh"_s));   // looks the debt up
}

void RepaymentEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Every show starts input at the payer box.
    payerEdit->setFocus();
}

void RepaymentEntry::save()
{
    // Minus is allowed, so a negative payment passes. Debts::saveRepayment subtracts it, so it
    // raises the debt: 100 owed and -20 paid leaves 120.
    const Amount a = Amount::normalise(paymentEdit->text(), m_view.payCaption, true);
    if (!a.ok) {
        Msg::warning(a.message);
        paymentEdit->setFocus();
        return;
    }
    // The box shows the normalised text, so "12.3456" becomes "12.35" before saving.
    paymentEdit->setText(a.text);
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::info(text);
        focus->setFocus();
    };
    bool owedOk = false;
    const Decimal owed = Decimal::parse(owedEdit->text(), &owedOk);
    // The checks run in order: bill, owed, payment, handler. Only the first failure is reported,
    // and focus moves to the box it concerns.
    if (debtNumberEdit->text().trimmed().isEmpty())
        return refuse(u"帐单不可为空！"_s, payerEdit);
    // A non-numeric owed text counts as zero owed.
    if (!owedOk || owed.isZero())
        return refuse(m_view.owedZero, owedEdit);
    if (a.value.isZero())
        return refuse(m_view.payZero, paymentEdit);
    if (handlerEdit->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, handlerEdit);

    Debts::Repayment r;
    r.rq = dateEdit->date();
    r.dh = debtNumberEdit->text();
    r.party = QStringList{payerEdit->text()};
    if (memberNameEdit)
        r.party << memberNameEdit->text();
    r.je = a.value;
    r.jsr = handlerEdit->text();
    r.bz = remarkEdit->text();
    r.row = m_row;
    const bool add = isAdd();
    // Returns the new row's rowid on add, or m_row on modify.
    const qint64 row = Debts::saveRepayment(*DM1, *m_view.side, add ? Debts::Mode::New : Debts::Mode::Modify, r);
    // The list follows the repayment saved (when its statement selects it).
    if (Dataset *ds = m_view.side->repaySet(*DM1); ds->isOpen()) {
        ds->refreshIfOutdated();
        ds->gotoRowid(row);
    }
    // saved is an empty std::function unless the list set it, hence the check.
    if (saved)
        saved();
    // A modify ends with the dialog closed. An add stays open for the next repayment, keeping its
    // date and handler.
    if (!add) {
        accept();
        return;
    }
    payerEdit->setFocus();
    payerEdit->clear();
    if (memberNameEdit)
        memberNameEdit->clear();
    debtNumberEdit->clear();
    remarkEdit->clear();
    // Resets owed and payment to "0", the same start state as in the constructor.
    owedEdit->setText(u"0"_s);
    paymentEdit->setText(u"0"_s);
}
