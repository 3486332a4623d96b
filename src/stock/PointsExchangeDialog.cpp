#include "PointsExchangeDialog.h"
#include "data/dataset/Dataset.h"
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
#include "ui/Selection.h"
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
const QString Scan = u"sao"_s;
const QString Pick = u"xuan"_s;

// A number field's value; what is not (yet) a number counts as 0.
Decimal numberOf(const QLineEdit *e)
{
    bool ok = false;
    const Decimal d = Decimal::parse(e->text(), &ok);
    return ok ? d : Decimal();
}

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
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), 0, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker1, 0, 1);
    Edit11 = sideEdit(this, u"Edit11"_s, u"会员积分"_s);
    g->addWidget(Edit11, 0, 2);

    Edit1 = addEdit(u"会员卡号"_s, u"Edit1"_s, 1);
    Edit2 = sideEdit(this, u"Edit2"_s, u"会员姓名"_s);
    g->addWidget(Edit2, 1, 2);
    SpeedButton1 = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择会员"_s);
    g->addWidget(SpeedButton1, 1, 3);

    Edit3 = addEdit(u"经办人"_s, u"Edit3"_s, 2);
    SpeedButton2 = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(SpeedButton2, 2, 3);

    Edit4 = addEdit(u"编码"_s, u"Edit4"_s, 3);
    SpeedButton3 = CodeField::pickButton(this, u"SpeedButton3"_s, u"选择增品"_s);
    g->addWidget(SpeedButton3, 3, 3);

    Edit5 = addEdit(u"赠品名称"_s, u"Edit5"_s, 4);
    g->addWidget(Edit5, 4, 1, 1, 2);
    Edit7 = addNumber(u"扣分基数"_s, u"Edit7"_s, false, 5);
    Edit8 = addNumber(u"兑换数量"_s, u"Edit8"_s, false, 6);
    Edit6 = sideEdit(this, u"Edit6"_s, u"计量单位"_s);
    g->addWidget(Edit6, 6, 2);
    Edit9 = addNumber(u"本次扣分"_s, u"Edit9"_s, false, 7);
    Edit10 = addEdit(u"备注说明"_s, u"Edit10"_s, 8);
    g->addWidget(Edit10, 8, 1, 1, 2);
    for (QLineEdit *e : {Edit1, Edit3, Edit4, Edit7, Edit8, Edit9})
        e->setMinimumWidth(160);
    for (QLineEdit *e : {Edit2, Edit3, Edit5, Edit6, Edit7, Edit9, Edit11})
        makeReadOnly(e);

    SAO = new QLabel(Scan, this);
    SAO->setObjectName(u"SAO"_s);
    SAO->hide();

    QWidget *order[] = {DateTimePicker1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8, Edit6, Edit9, Edit10};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    Edit11->setFocusPolicy(Qt::ClickFocus);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit1Change(); }); });
    connect(Edit4, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit4Change(); }); });
    connect(Edit7, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(Edit8, &QLineEdit::textChanged, this, [this] {
        if (Edit8->text().isEmpty())
            Edit8->setText(u"0"_s);   // comes back here once more
        else
            recompute();
    });
    // Entering the code field looks codes up again (a pick may have switched it off).
    Edit4->installEventFilter(this);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickMember(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { pickEmployee(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { pickGift(); }); });
    onDoubleClick(Edit1, [this] { pickMember(); });
    onDoubleClick(Edit3, [this] { pickEmployee(); });
    onDoubleClick(Edit4, [this] { pickGift(); });

    auto memberEnter = [this] {
        if (Edit2->text().trimmed().isEmpty())
            guarded([this] { pickMember(); });
        else
            Edit3->setFocus();
    };
    auto giftEnter = [this] {
        if (Edit5->text().trimmed().isEmpty())
            guarded([this] { pickGift(); });
        else
            Edit8->setFocus();
    };
    onEnter(DateTimePicker1, [this] { Edit1->setFocus(); });
    onEnter(Edit1, memberEnter);
    onEnter(Edit2, memberEnter);
    onEnter(Edit11, [this] { Edit3->setFocus(); });
    onEnter(Edit3, [this] {
        if (Edit3->text().trimmed().isEmpty())
            guarded([this] { pickEmployee(); });
        else
            Edit4->setFocus();
    });
    onEnter(Edit4, giftEnter);
    onEnter(Edit5, giftEnter);
    onEnter(Edit7, [this] { Edit8->setFocus(); });
    onEnter(Edit8, [this] { Edit10->setFocus(); });
    onEnter(Edit6, [this] { Edit10->setFocus(); });
    onEnter(Edit9, [this] { Edit10->setFocus(); });
    onEnter(Edit10, [this] { BitBtn1->click(); });

    // The member, employee and gift pickers write into this dialog while it is open.
    Selection::setReceiver(u"tjdui"_s, this);
}

bool PointsExchangeDialog::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit4 && e->type() == QEvent::FocusIn)
        SAO->setText(Scan);
    return EntryDialog::eventFilter(o, e);
}

void PointsExchangeDialog::prepareAdd()
{
    setWindowTitle(u"新增兑换赠品"_s);
    setMode(EntryDialog::Mode::Add);
    SAO->setText(Scan);
    DateTimePicker1->setDate(QDate::currentDate());
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit10})
        e->clear();
    for (QLineEdit *e : {Edit7, Edit8, Edit9, Edit11})
        e->setText(u"0"_s);
}

void PointsExchangeDialog::prepareModify(const Dataset &row)
{
    setWindowTitle(u"修改兑换赠品"_s);
    setMode(EntryDialog::Mode::Modify);
    SAO->setText(Pick);
    m_row = row.currentRowid();
    DateTimePicker1->setDate(QDate::fromString(row.text(u"rq"_s), u"yyyy-MM-dd"_s));
    const QString card = row.text(u"hybm"_s);
    Edit3->setText(row.text(u"jsr"_s));
    Edit4->setText(row.text(u"txm"_s));
    Edit5->setText(row.text(u"ppgg"_s));
    Edit6->setText(row.text(u"dw"_s));
    Edit7->setText(row.text(u"jfjs"_s));
    Edit8->setText(row.text(u"sl"_s));
    Edit9->setText(row.text(u"bcjf"_s));
    Edit10->setText(row.text(u"bz"_s));
    if (Edit1->text() == card)
        Edit1Change();
    else
        Edit1->setText(card);
}

void PointsExchangeDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        Edit1->setFocus();
}

void PointsExchangeDialog::Edit1Change()
{
    if (const auto kh = Lookup::member(DM1->connection, Edit1->text())) {
        Edit2->setText(kh->mc);
        Edit11->setText(kh->zjf.toString());
    } else {
        Edit2->clear();
        Edit11->setText(u"0"_s);
    }
}

void PointsExchangeDialog::Edit4Change()
{
    if (SAO->text() != Scan)
        return;
    if (const auto zp = Lookup::gift(DM1->connection, Edit4->text())) {
        Edit5->setText(zp->ppgg);
        Edit6->setText(zp->dw);
        Edit7->setText(zp->jfjs.toString());
    } else {
        Edit5->clear();
        Edit6->clear();
        Edit7->setText(u"0"_s);
    }
}

// The points charged follow the quantity, and the points per unit when another gift is
// chosen after the quantity was typed.
void PointsExchangeDialog::recompute()
{
    Edit9->setText(PointsExchange::pointsFor(numberOf(Edit7), numberOf(Edit8)).format2());
}

void PointsExchangeDialog::pickMember()
{
    MemberPicker picker(this);
    picker.setTag(u"tjdui"_s);
    Modal::run(&picker);
}

void PointsExchangeDialog::pickEmployee()
{
    EmployeePicker picker(this);
    picker.setTag(u"tjdui"_s);
    Modal::run(&picker);
}

void PointsExchangeDialog::pickGift()
{
    SAO->setText(Pick);
    GiftPicker picker(this);
    picker.setTag(u"tjdui"_s);
    Modal::run(&picker);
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
    const Decimal points = Decimal::fromString(Edit9->text());
    const Decimal have = numberOf(Edit11);
    if (Edit2->text().trimmed().isEmpty())
        return refuse(u"会员不可为空！"_s, Edit1);
    if (points > have)
        return refuse(u"积分不够，不可兑换！"_s, Edit1);
    if (Edit3->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, Edit3);
    if (Edit5->text().trimmed().isEmpty())
        return refuse(u"品名规格型号不可为空！"_s, Edit5);
    const Decimal quantity = Decimal::fromString(Edit8->text());
    if (quantity.isZero())
        return refuse(u"数量不可为0！"_s, Edit8);

    PointsExchange::Line line;
    line.rq = DateTimePicker1->date();
    line.hybm = Edit1->text();
    line.hymc = Edit2->text();
    line.jsr = Edit3->text();
    line.txm = Edit4->text();
    line.ppgg = Edit5->text();
    line.dw = Edit6->text();
    line.jfjs = Decimal::fromString(Edit7->text());
    line.sl = quantity;
    line.bcjf = points;
    line.bz = Edit10->text();
    {
        Dataset *list = DM1->pointsExchanges;
        ControlsOff off(list);
        const qint64 row = PointsExchange::save(*DM1, line, isAdd() ? PointsExchange::Mode::Add : PointsExchange::Mode::Modify, m_row);
        // The list follows the exchange saved (when its statement selects it).
        if (list->isOpen()) {
            list->refreshIfOutdated();
            list->gotoRowid(row);
        }
        Edit11->setText((have - points).toString());
        if (onSaved)
            onSaved();
    }
    if (!isAdd()) {
        accept();
        return;
    }
    Edit4->clear();
    Edit5->clear();
    Edit6->clear();
    for (QLineEdit *e : {Edit7, Edit8, Edit9})
        e->setText(u"0"_s);
    Edit10->clear();
    Edit4->setFocus();
}
