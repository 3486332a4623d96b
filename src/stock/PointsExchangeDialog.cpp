/*
 * Entry dialog for exchanging a member's points for a gift, in add or modify mode. Typing a card
 * looks up the member's name and points, and typing a gift code looks up the gift's name, unit and
 * points per unit. A change of quantity or points per unit recomputes the points charged. The
 * hidden SAO label holds Scan or Pick: under Pick, code lookups are skipped so that a picker or a
 * stored row can fill the gift fields. save checks the entry, writes it through
 * PointsExchange::save and moves the list to the saved row.
 */
#include "PointsExchangeDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "masterdata/CodeField.h"
#include "masterdata/MemberPicker.h"
#include "masterdata/EmployeePicker.h"
#include "masterdata/GiftPicker.h"
#include "stock/logic/PointsExchange.h"
#include "ui/ControlsOff.h"
#include "ui/DatePair.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "util/Decimal.h"
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The two texts the hidden SAO label takes; giftCodeChanged looks a code up only while it reads
// Scan.
const QString Scan = u"sao"_s;
const QString Pick = u"xuan"_s;

// A number field's value; what is not (yet) a number counts as 0.
Decimal numberOf(const QLineEdit *e)
{
    bool ok = false;
    const Decimal d = Decimal::parse(e->text(), &ok);
    // A field that is empty or only partly typed, such as "-", gives 0 rather than failing.
    return ok ? d : Decimal();
}

// Builds the edits placed by hand beside the labelled fields; having no label of their own, they
// carry their hint as both tooltip and placeholder.
QLineEdit *sideEdit(QWidget *parent, const QString &name, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(hint);
    e->setPlaceholderText(hint);
    return e;
}
} // namespace

PointsExchangeDialog::PointsExchangeDialog(QWidget *parent) : EntryDialog(parent, u"TFtjdui1"_s)
{
    QGridLayout *g = fields();
    dateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), 0, 0, Qt::AlignRight);
    g->addWidget(dateEdit, 0, 1);
    memberPointsEdit = sideEdit(this, u"Edit11"_s, u"会员积分"_s);
    g->addWidget(memberPointsEdit, 0, 2);

    cardEdit = addEdit(u"会员卡号"_s, u"Edit1"_s, 1);
    memberNameEdit = sideEdit(this, u"Edit2"_s, u"会员姓名"_s);
    g->addWidget(memberNameEdit, 1, 2);
    pickMemberButton = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择会员"_s);
    g->addWidget(pickMemberButton, 1, 3);

    handlerEdit = addEdit(u"经办人"_s, u"Edit3"_s, 2);
    pickHandlerButton = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(pickHandlerButton, 2, 3);

    giftCodeEdit = addEdit(u"编码"_s, u"Edit4"_s, 3);
    pickGiftButton = CodeField::pickButton(this, u"SpeedButton3"_s, u"选择增品"_s);
    g->addWidget(pickGiftButton, 3, 3);

    giftNameEdit = addEdit(u"赠品名称"_s, u"Edit5"_s, 4);
    g->addWidget(giftNameEdit, 4, 1, 1, 2);
    pointsPerUnitEdit = addNumber(u"扣分基数"_s, u"Edit7"_s, false, 5);
    quantityEdit = addNumber(u"兑换数量"_s, u"Edit8"_s, false, 6);
    unitEdit = sideEdit(this, u"Edit6"_s, u"计量单位"_s);
    g->addWidget(unitEdit, 6, 2);
    pointsEdit = addNumber(u"本次扣分"_s, u"Edit9"_s, false, 7);
    remarkEdit = addEdit(u"备注说明"_s, u"Edit10"_s, 8);
    g->addWidget(remarkEdit, 8, 1, 1, 2);
    for (QLineEdit *e : {cardEdit, handlerEdit, giftCodeEdit, pointsPerUnitEdit, quantityEdit, pointsEdit})
        e->setMinimumWidth(160);
    // Each of these gets its value from a lookup, a picker or recompute: member name and points
    // from the card, the handler from the employee picker, the gift fields from the code or the
    // gift picker, and the points charged from recompute.
    for (QLineEdit *e : {memberNameEdit, handlerEdit, giftNameEdit, unitEdit, pointsPerUnitEdit, pointsEdit, memberPointsEdit})
        makeReadOnly(e);

    // Never shown; it serves only as the Scan/Pick state read by giftCodeChanged and pickGift.
    SAO = new QLabel(Scan, this);
    SAO->setObjectName(u"SAO"_s);
    SAO->hide();

    QWidget *order[] = {dateEdit, cardEdit, memberNameEdit, handlerEdit, giftCodeEdit, giftNameEdit, pointsPerUnitEdit, quantityEdit, unitEdit, pointsEdit, remarkEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // memberPointsEdit is outside the tab chain, and click focus keeps Tab from landing on it.
    memberPointsEdit->setFocusPolicy(Qt::ClickFocus);

    // Each edit of the card looks the member up again, so name and points follow the typing.
    connect(cardEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { cardChanged(); }); });
    connect(giftCodeEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { giftCodeChanged(); }); });
    // A gift lookup or pick that sets the points per unit recomputes the points charged for the
    // quantity already entered.
    connect(pointsPerUnitEdit, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(quantityEdit, &QLineEdit::textChanged, this, [this] {
        if (quantityEdit->text().isEmpty())
            quantityEdit->setText(u"0"_s);   // comes back here once more
        else
            recompute();
    });
    // Entering the code field looks codes up again (a pick may have switched it off).
    giftCodeEdit->installEventFilter(this);

    connect(pickMemberButton, &QToolButton::clicked, this, [this] { guarded([this] { pickMember(); }); });
    connect(pickHandlerButton, &QToolButton::clicked, this, [this] { guarded([this] { pickEmployee(); }); });
    connect(pickGiftButton, &QToolButton::clicked, this, [this] { guarded([this] { pickGift(); }); });
    onDoubleClick(cardEdit, [this] { pickMember(); });
    onDoubleClick(handlerEdit, [this] { pickEmployee(); });
    onDoubleClick(giftCodeEdit, [this] { pickGift(); });

    // Enter with no member name yet opens the member picker, otherwise focus moves to the handler;
    // the card and name fields share this.
    auto memberEnter = [this] {
        if (memberNameEdit->text().trimmed().isEmpty())
            guarded([this] { pickMember(); });
        else
            handlerEdit->setFocus();
    };
    // Same pattern for the gift: no name yet opens the gift picker, otherwise focus moves to the
    // quantity.
    auto giftEnter = [this] {
        if (giftNameEdit->text().trimmed().isEmpty())
            guarded([this] { pickGift(); });
        else
            quantityEdit->setFocus();
    };
    onEnter(dateEdit, [this] { cardEdit->setFocus(); });
    onEnter(cardEdit, memberEnter);
    onEnter(memberNameEdit, memberEnter);
    onEnter(memberPointsEdit, [this] { handlerEdit->setFocus(); });
    onEnter(handlerEdit, [this] {
        if (handlerEdit->text().trimmed().isEmpty())
            guarded([this] { pickEmployee(); });
        else
            giftCodeEdit->setFocus();
    });
    onEnter(giftCodeEdit, giftEnter);
    onEnter(giftNameEdit, giftEnter);
    onEnter(pointsPerUnitEdit, [this] { quantityEdit->setFocus(); });
    onEnter(quantityEdit, [this] { remarkEdit->setFocus(); });
    onEnter(unitEdit, [this] { remarkEdit->setFocus(); });
    onEnter(pointsEdit, [this] { remarkEdit->setFocus(); });
    // Enter on the last field saves, as the save button would.
    onEnter(remarkEdit, [this] { saveButton->click(); });
}

bool PointsExchangeDialog::eventFilter(QObject *o, QEvent *e)
{
    // Entering the code field switches back to Scan, so a code typed after a pick or a modify is
    // looked up; the event then passes on unchanged.
    if (o == giftCodeEdit && e->type() == QEvent::FocusIn)
        SAO->setText(Scan);
    return EntryDialog::eventFilter(o, e);
}

void PointsExchangeDialog::prepareAdd()
{
    setWindowTitle(u"新增兑换赠品"_s);
    setMode(EntryDialog::Mode::Add);
    // Scan is set before the code field is cleared, so the clear goes through the code lookup like
    // any typed change.
    SAO->setText(Scan);
    dateEdit->setDate(QDate::currentDate());
    for (QLineEdit *e : {cardEdit, memberNameEdit, handlerEdit, giftCodeEdit, giftNameEdit, unitEdit, remarkEdit})
        e->clear();
    // Setting these texts fires their change handlers, so recompute runs on the way and the points
    // charged end at "0".
    for (QLineEdit *e : {pointsPerUnitEdit, quantityEdit, pointsEdit, memberPointsEdit})
        e->setText(u"0"_s);
}

void PointsExchangeDialog::prepareModify(const Dataset &row)
{
    setWindowTitle(u"修改兑换赠品"_s);
    setMode(EntryDialog::Mode::Modify);
    // Pick is set before the fields are filled, so putting the stored code into the field does not
    // look it up and overwrite the stored name, unit and points per unit.
    SAO->setText(Pick);
    m_row = row.currentRowid();
    dateEdit->setDate(QDate::fromString(row.text(u"rq"_s), u"yyyy-MM-dd"_s));
    const QString card = row.text(u"hybm"_s);
    handlerEdit->setText(row.text(u"jsr"_s));
    giftCodeEdit->setText(row.text(u"txm"_s));
    giftNameEdit->setText(row.text(u"ppgg"_s));
    unitEdit->setText(row.text(u"dw"_s));
    pointsPerUnitEdit->setText(row.text(u"jfjs"_s));
    quantityEdit->setText(row.text(u"sl"_s));
    // Set after quantity and points per unit, whose changes each recompute the points, so the
    // stored points are what shows.
    pointsEdit->setText(row.text(u"bcjf"_s));
    remarkEdit->setText(row.text(u"bz"_s));
    // setText with the same text emits no textChanged, so the lookup is run directly to refresh
    // name and points.
    if (cardEdit->text() == card)
        cardChanged();
    else
        cardEdit->setText(card);
}

void PointsExchangeDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Only a show started by the program, not one from the window system, moves focus to the card.
    if (!e->spontaneous())
        cardEdit->setFocus();
}

void PointsExchangeDialog::cardChanged()
{
    if (const auto kh = Lookup::member(DM1->connection, cardEdit->text())) {
        memberNameEdit->setText(kh->name);
        memberPointsEdit->setText(kh->points.toString());
    } else {
        memberNameEdit->clear();
        memberPointsEdit->setText(u"0"_s);
    }
}

void PointsExchangeDialog::giftCodeChanged()
{
    // Under Pick the code field was filled by the gift picker or from a stored row, whose fields
    // must stay as given.
    if (SAO->text() != Scan)
        return;
    if (const auto zp = Lookup::gift(DM1->connection, giftCodeEdit->text())) {
        giftNameEdit->setText(zp->ppgg);
        unitEdit->setText(zp->dw);
        pointsPerUnitEdit->setText(zp->jfjs.toString());
    } else {
        giftNameEdit->clear();
        unitEdit->clear();
        pointsPerUnitEdit->setText(u"0"_s);
    }
}

// The points charged follow the quantity, and the points per unit when another gift is
// chosen after the quantity was typed.
void PointsExchangeDialog::recompute()
{
    pointsEdit->setText(PointsExchange::pointsFor(numberOf(pointsPerUnitEdit), numberOf(quantityEdit)).format2());
}

void PointsExchangeDialog::pickMember()
{
    MemberPicker picker(this);
    // Only the card is set; its change handler then looks up the member's name and points.
    connect(&picker, &MemberPicker::picked, this, [this](const PickedMember &member) { cardEdit->setText(member.card); });
    Modal::run(&picker);
}

void PointsExchangeDialog::pickEmployee()
{
    EmployeePicker picker(this);
    connect(&picker, &EmployeePicker::picked, handlerEdit, &QLineEdit::setText);
    Modal::run(&picker);
}

void PointsExchangeDialog::pickGift()
{
    // Pick stops the code set by the picker from being looked up; the picker fills name, unit and
    // points per unit itself, and the points-per-unit change recomputes the points charged.
    SAO->setText(Pick);
    GiftPicker picker(this);
    connect(&picker, &GiftPicker::picked, this, [this](const PickedGift &gift) {
        giftCodeEdit->setText(gift.code);
        giftNameEdit->setText(gift.name);
        unitEdit->setText(gift.unit);
        pointsPerUnitEdit->setText(gift.points);
    });
    Modal::run(&picker);
    // Back to looking typed codes up however the picker closed.
    SAO->setText(Scan);
}

void PointsExchangeDialog::save()
{
    if (!checkNumbers())
        return;
    roundNumbers();
    auto refuse = [](const QString &text, QLineEdit *focus) {
        Msg::info(text);
        focus->setFocus();
    };
    const Decimal points = Decimal::fromString(pointsEdit->text());
    const Decimal have = numberOf(memberPointsEdit);
    // The checks run in field order (member, points, handler, gift, quantity), and the first
    // failure shows its message and focuses the field to fix; with 100 points held and 120
    // charged, the exchange is refused.
    if (memberNameEdit->text().trimmed().isEmpty())
        return refuse(u"会员不可为空！"_s, cardEdit);
    if (points > have)
        return refuse(u"积分不够，不可兑换！"_s, cardEdit);
    if (handlerEdit->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, handlerEdit);
    if (giftNameEdit->text().trimmed().isEmpty())
        return refuse(u"品名规格型号不可为空！"_s, giftNameEdit);
    const Decimal quantity = Decimal::fromString(quantityEdit->text());
    if (quantity.isZero())
        return refuse(u"数量不可为0！"_s, quantityEdit);

    PointsExchange::Line line;
    line.rq = dateEdit->date();
    line.hybm = cardEdit->text();
    line.hymc = memberNameEdit->text();
    line.jsr = handlerEdit->text();
    line.txm = giftCodeEdit->text();
    line.ppgg = giftNameEdit->text();
    line.dw = unitEdit->text();
    line.jfjs = Decimal::fromString(pointsPerUnitEdit->text());
    line.sl = quantity;
    line.bcjf = points;
    line.bz = remarkEdit->text();
    {
        Dataset *list = DM1->pointsExchanges;
        // `off` lives only to the end of this block, so it is gone before the dialog closes or
        // clears its fields.
        ControlsOff off(list);
        const qint64 row = PointsExchange::save(*DM1, line, isAdd() ? PointsExchange::Mode::Add : PointsExchange::Mode::Modify, m_row);
        // The list follows the exchange saved (when its statement selects it).
        if (list->isOpen()) {
            // The list is refreshed only when it needs it and then moved to the saved row, if that
            // row is among those it selects.
            list->refreshIfOutdated();
            list->gotoRowid(row);
        }
        // The shown points drop by the points charged, so the next exchange in the same dialog is
        // checked against what remains: 100 held less 30 charged shows 70.
        memberPointsEdit->setText((have - points).toString());
        if (onSaved)
            onSaved();
    }
    if (!isAdd()) {
        accept();
        return;
    }
    // In add mode the dialog stays open for the next gift, keeping date, member and handler and
    // clearing only the gift fields.
    giftCodeEdit->clear();
    giftNameEdit->clear();
    unitEdit->clear();
    for (QLineEdit *e : {pointsPerUnitEdit, quantityEdit, pointsEdit})
        e->setText(u"0"_s);
    remarkEdit->clear();
    giftCodeEdit->setFocus();
}
