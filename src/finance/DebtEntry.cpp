/*
 * Builds the dialog for entering one debt by hand, with captions, notes and messages taken from
 * the DebtView. The member flag chooses between an editable card number with a looked-up name and
 * a read-only supplier filled by a picker. prepareAdd or fillFromCurrent sets the mode, number and
 * fields before the dialog is shown. save checks the fields and writes through Debts::saveDebt; in
 * add mode it then clears the form and takes the next number. Enter moves through the fields,
 * opens a picker when a required field is empty, and in the remark clicks save.
 */
#include "DebtEntry.h"
#include "data/DbError.h"
#include "DebtView.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "finance/logic/Amount.h"
#include "finance/logic/Debts.h"
#include "masterdata/CodeField.h"
#include "masterdata/SupplierPicker.h"
#include "masterdata/MemberPicker.h"
#include "masterdata/EmployeePicker.h"
#include "masterdata/logic/Lookup.h"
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

DebtEntry::DebtEntry(const DebtView &view, QWidget *parent) : EntryDialog(parent, view.entryName), m_view(view)
{
    QGridLayout *g = fields();
    int row = 0;
    // Each note takes a row across all four columns, pushing the fields below it down.
    for (const QString &n : view.notes)
        g->addWidget(new QLabel(n, this), row++, 0, 1, 4);

    dateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), row, 0, Qt::AlignRight);
    g->addWidget(dateEdit, row++, 1);

    partyEdit = addEdit(view.partyCaption, u"Edit1"_s, row);
    pickPartyButton = CodeField::pickButton(this, u"SpeedButton1"_s, view.partyHint);
    if (view.member) {
        memberNameEdit = new QLineEdit(this);
        memberNameEdit->setObjectName(u"Edit4"_s);
        memberNameEdit->setToolTip(u"会员姓名"_s);
        makeReadOnly(memberNameEdit);
        g->addWidget(memberNameEdit, row, 2);
        // Each change of the card, typed or picked, looks the member up again so the name shown
        // follows the card.
        connect(partyEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { cardChanged(); }); });
    } else {
        // The supplier can then be set only through the picker.
        makeReadOnly(partyEdit);
    }
    g->addWidget(pickPartyButton, row++, 3);

    amount = addEdit(view.amountCaption, u"Edit2"_s, row++);
    amount->setText(u"0"_s);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberEdit::attach(amount, true, u"0.00"_s);

    handlerEdit = addEdit(u"经办人"_s, u"Edit3"_s, row);
    makeReadOnly(handlerEdit);
    pickHandlerButton = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(pickHandlerButton, row++, 3);
    // For members Edit4 is already the member name, so the remark takes Edit5.
    remark = addEdit(u"备注说明"_s, view.member ? u"Edit5"_s : u"Edit4"_s, row++);
    // Placed again so that it spans columns 1 to 3 of its row.
    g->addWidget(remark, row - 1, 1, 1, 3);

    dh = new QLineEdit(this);
    dh->setObjectName(u"dh"_s);
    dh->hide();

    connect(pickPartyButton, &QToolButton::clicked, this, [this] { guarded([this] { pickParty(); }); });
    connect(pickHandlerButton, &QToolButton::clicked, this, [this] { guarded([this] { pickHandler(); }); });
    onDoubleClick(partyEdit, [this] { pickParty(); });
    onDoubleClick(handlerEdit, [this] { pickHandler(); });

    auto partyEnter = [this] {
        // For members the name decides: a card that found no member leaves the name empty, so
        // Enter opens the picker.
        const QLineEdit *filled = memberNameEdit ? memberNameEdit : partyEdit;
        if (filled->text().trimmed().isEmpty())
            pickParty();
        else
            amount->setFocus();
    };
    onEnter(partyEdit, partyEnter);
    if (memberNameEdit)
        onEnter(memberNameEdit, partyEnter);
    onEnter(handlerEdit, [this] {
        if (handlerEdit->text().trimmed().isEmpty())
            pickHandler();
        else
            remark->setFocus();
    });
    onEnter(remark, [this] { saveButton->click(); });
    onEnter(dateEdit, [this] { focusNextChild(); });

    dateEdit->setDate(QDate::currentDate());
    // Fixed at the layout's size hint, but never smaller than 392 by 308.
    setFixedSize(sizeHint().expandedTo(QSize(392, 308)));
}

void DebtEntry::cardChanged()
{
    const auto m = Lookup::member(DM1->connection, partyEdit->text());
    // An unknown card clears the name, which save then refuses.
    memberNameEdit->setText(m ? m->name : QString());
}

void DebtEntry::pickParty()
{
    if (m_view.member) {
        MemberPicker picker(this);
        // Only the card is set; the name then follows through cardChanged.
        connect(&picker, &MemberPicker::picked, this, [this](const PickedMember &member) { partyEdit->setText(member.card); });
        Modal::run(&picker);
    } else {
        SupplierPicker picker(this);
        connect(&picker, &SupplierPicker::picked, partyEdit, &QLineEdit::setText);
        Modal::run(&picker);
    }
}

void DebtEntry::pickHandler()
{
    EmployeePicker picker(this);
    connect(&picker, &EmployeePicker::picked, handlerEdit, &QLineEdit::setText);
    Modal::run(&picker);
}

bool DebtEntry::prepareAdd(const QDate &today)
{
    m_today = today;
    setWindowTitle(m_view.entryAdd);
    setMode(EntryDialog::Mode::Add);
    dateEdit->setDate(today);
    const auto n = Debts::firstNumber(*DM1, *m_view.side, today);
    // The list shows the debts entered today, in number order, where the new ones go.
    const Debts::Side &side = *m_view.side;
    // The list is reopened on today's debts even when the day is full, before the warning below.
    side.debtSet(*DM1)->reopen(Query({u"SELECT * FROM "_s + side.debtTable, u"where kdrq=?"_s, u"order by dh"_s},
                                     {today.toString(u"yyyy-MM-dd"_s)}));
    if (!n) {
        Msg::warning(Debts::TooManyBills);
        return false;
    }
    dh->setText(*n);
    return true;
}

void DebtEntry::fillFromCurrent()
{
    setWindowTitle(m_view.entryModify);
    setMode(EntryDialog::Mode::Modify);
    Dataset *ds = m_view.side->debtSet(*DM1);
    m_row = ds->currentRowid();
    dh->setText(ds->text(u"dh"_s));
    // Dates are stored as yyyy-MM-dd text.
    dateEdit->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    const QStringList &party = m_view.side->party;
    // party[0] is the card or the supplier; party[1], the member's name, is read only for members.
    const QString first = ds->text(party[0]), name = m_view.member ? ds->text(party[1]) : QString();
    const QString qk = ds->text(u"qk"_s), jsr = ds->text(u"jsr"_s), bz = ds->text(u"bz"_s);
    partyEdit->setText(first);   // the lookup may reopen kh, never the debts
    if (memberNameEdit)
        memberNameEdit->setText(name);   // the stored name is the one shown
    amount->setText(qk);
    handlerEdit->setText(jsr);
    remark->setText(bz);
}

void DebtEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Modifying a receivable starts at the amount; every other case starts at the party.
    if (m_view.member && !isAdd())
        amount->setFocus();
    else
        partyEdit->setFocus();
}

void DebtEntry::save()
{
    // On failure its message is shown and nothing is saved.
    const Amount a = Amount::normalise(amount->text(), m_view.amountCaption, true);
    if (!a.ok) {
        Msg::warning(a.message);
        amount->setFocus();
        return;
    }
    amount->setText(a.text);
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::info(text);
        focus->setFocus();
    };
    // Checks run in this order: party, member name, a non-zero amount, handler; the first failure
    // shows its text and focuses that field.
    if (partyEdit->text().trimmed().isEmpty())
        return refuse(m_view.partyEmpty, partyEdit);
    if (memberNameEdit && memberNameEdit->text().trimmed().isEmpty())
        return refuse(u"会员姓名不可为空！"_s, memberNameEdit);
    if (a.value.isZero())
        return refuse(m_view.amountZero, amount);
    if (handlerEdit->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, handlerEdit);

    Debts::Debt d;
    d.dh = dh->text();
    d.rq = dateEdit->date();
    d.party = QStringList{partyEdit->text()};
    if (memberNameEdit)
        d.party << memberNameEdit->text();
    d.qk = a.value;
    d.jsr = handlerEdit->text();
    d.bz = remark->text();
    // m_row stays 0 until fillFromCurrent sets it from the dataset's current row.
    d.row = m_row;
    const bool add = isAdd();
    // Add mode uses the day prepareAdd was given; a dialog never prepared falls back to the
    // current date.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    try {
        const qint64 row = Debts::saveDebt(*DM1, *m_view.side, add ? Debts::Mode::New : Debts::Mode::Modify, d, today);
        // The list follows the debt saved (when its statement selects it).
        if (Dataset *ds = m_view.side->debtSet(*DM1); ds->isOpen()) {
            ds->refreshIfOutdated();
            ds->gotoRowid(row);
        }
    } catch (const DbError &e) {
        // Only a number clash while adding is handled here; every other error goes on to the
        // caller.
        if (!add || e.message() != Debts::NumberTaken)
            throw;
        // Another counter saved this number first, or is saving it: the next save takes a
        // fresh one (past this one while the other's is not committed yet).
        Msg::warning(Debts::NumberTaken);
        auto n = Debts::firstNumber(*DM1, *m_view.side, today);
        // If the first free number is still at or below the clashing one, the next number past the
        // clash is taken instead.
        if (n && *n <= d.dh)
            n = Debts::nextNumber(*m_view.side, d.dh, today);
        if (!n) {
            Msg::warning(Debts::TooManyBills);
            reject();
            return;
        }
        dh->setText(*n);
        // The dialog stays open with the new number, and the next save uses it.
        return;
    }
    // Called after every successful save, in add and modify mode.
    if (saved)
        saved();
    if (!add) {
        accept();
        return;
    }
    // Date and handler are kept for the next entry; party, name, remark and amount are reset.
    partyEdit->clear();
    if (memberNameEdit)
        memberNameEdit->clear();
    remark->clear();
    amount->setText(u"0"_s);
    partyEdit->setFocus();
    // Numbered from the debt just saved rather than searched again from the day's first.
    const auto next = Debts::nextNumber(*m_view.side, d.dh, today);
    if (!next) {
        Msg::warning(Debts::TooManyBills);
        reject();
        return;
    }
    dh->setText(*next);
}
