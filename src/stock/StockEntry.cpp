#include "StockEntry.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "masterdata/GoodsPicker.h"
#include "masterdata/EmployeePicker.h"
#include "ui/DatePair.h"
#include "ui/DocumentList.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Selection.h"
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
const QString Scan = u"sao"_s;
const QString Chosen = u"xuan"_s;

QToolButton *pickButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(u"…"_s);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Entering the code edit puts the dialog back into scan mode.
class ScanOnFocus : public QObject {
public:
    ScanOnFocus(QLabel *mode, QObject *parent) : QObject(parent), m_mode(mode) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_mode->setText(Scan);
        return false;
    }

private:
    QLabel *m_mode;
};

Decimal valueOf(const QLineEdit *e, bool *ok)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty()) {
        *ok = true;
        return {};
    }
    return Decimal::parse(t, ok);
}
} // namespace

StockEntry::StockEntry(DocumentList *list, const Setup &setup)
    : EntryDialog(list, setup.name), m_list(list), m_setup(setup)
{
    QGridLayout *g = fields();
    auto *dateLabel = new QLabel(u"日期"_s, this);
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    dateLabel->setBuddy(DateTimePicker1);
    g->addWidget(dateLabel, 0, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker1, 0, 1);

    Edit1 = addEdit(setup.party, u"Edit1"_s, 1);
    SpeedButton1 = pickButton(this, u"SpeedButton1"_s, setup.partyHint);
    g->addWidget(SpeedButton1, 1, 2);
    Edit2 = addEdit(u"经办人"_s, u"Edit2"_s, 2);
    SpeedButton2 = pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(SpeedButton2, 2, 2);
    Edit4 = addEdit(u"编码"_s, u"Edit4"_s, 3);
    SpeedButton3 = pickButton(this, u"SpeedButton3"_s, u"选择商品"_s);
    g->addWidget(SpeedButton3, 3, 2);
    Edit5 = addEdit(u"商品名称"_s, u"Edit5"_s, 4);
    Edit7 = addNumber(setup.what + u"单价"_s, u"Edit7"_s, false, 5);
    Edit8 = addNumber(setup.what + u"数量"_s, u"Edit8"_s, setup.returns, 6);
    Edit6 = new QLineEdit(this);
    Edit6->setObjectName(u"Edit6"_s);
    Edit6->setFixedWidth(48);
    g->addWidget(Edit6, 6, 2);
    if (setup.returns)
        g->addWidget(new QLabel(u"数量＜0：退货"_s, this), 6, 3);
    Edit9 = addEdit(setup.what + u"金额"_s, u"Edit9"_s, 7);
    Edit9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit10 = addEdit(u"备注说明"_s, u"Edit10"_s, 8);
    for (QLineEdit *e : {Edit1, Edit2, Edit5, Edit6, Edit9})
        makeReadOnly(e);
    for (QLineEdit *e : {Edit7, Edit8, Edit9})
        e->setText(u"0"_s);

    sao = new QLabel(Scan, this);
    sao->setObjectName(u"sao"_s);
    sao->hide();

    QWidget *order[] = {DateTimePicker1, Edit1, Edit2, Edit4, Edit5, Edit7, Edit8, Edit6, Edit9, Edit10};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickParty(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { pickEmployee(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { pickGoods(); }); });
    onDoubleClick(Edit1, [this] { pickParty(); });
    onDoubleClick(Edit2, [this] { pickEmployee(); });
    onDoubleClick(Edit4, [this] { pickGoods(); });

    onEnter(DateTimePicker1, [this] { focusNextChild(); });
    onEnter(Edit1, [this] { Edit1->text().trimmed().isEmpty() ? pickParty() : Edit2->setFocus(); });
    onEnter(Edit2, [this] { Edit2->text().trimmed().isEmpty() ? pickEmployee() : Edit4->setFocus(); });
    for (QLineEdit *e : {Edit4, Edit5})
        onEnter(e, [this] { Edit5->text().trimmed().isEmpty() ? pickGoods() : Edit7->setFocus(); });
    onEnter(Edit7, [this] { Edit8->setFocus(); });
    for (QLineEdit *e : {Edit8, Edit6})
        onEnter(e, [this] { Edit10->setFocus(); });
    onEnter(Edit9, [this] { Edit10->setFocus(); });
    onEnter(Edit10, [this] { BitBtn1->click(); });

    Edit4->installEventFilter(new ScanOnFocus(sao, this));
    connect(Edit4, &QLineEdit::textChanged, this, [this] { guarded([this] { lookUp(); }); });
    connect(Edit7, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(Edit8, &QLineEdit::textChanged, this, [this] { recompute(); });

    Selection::setReceiver(setup.tag, this);
}

void StockEntry::startAdd()
{
    setMode(EntryDialog::Mode::Add);
    sao->setText(Scan);
    DateTimePicker1->setDate(QDate::currentDate());
    for (QLineEdit *e : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit10})
        e->clear();
    for (QLineEdit *e : {Edit7, Edit8, Edit9})
        e->setText(u"0"_s);
}

void StockEntry::startModify()
{
    setMode(EntryDialog::Mode::Modify);
    // Filling the code must not put the catalogue's price over the row's own.
    sao->setText(Chosen);
    Dataset *ds = m_list->dataset();
    m_row = ds->currentRowid();
    DateTimePicker1->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    Edit1->setText(ds->text(StockPostings::partyColumn(m_setup.kind)));
    Edit2->setText(ds->text(u"jsr"_s));
    Edit4->setText(ds->text(u"txm"_s));
    Edit5->setText(ds->text(u"ppgg"_s));
    Edit6->setText(ds->text(u"dw"_s));
    Edit7->setText(ds->text(u"jg"_s));
    Edit8->setText(ds->text(u"sl"_s));
    Edit9->setText(ds->text(u"je"_s));
    Edit10->setText(ds->text(u"bz"_s));
}

void StockEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        (isAdd() ? Edit1 : Edit4)->setFocus();
}

void StockEntry::pickEmployee()
{
    EmployeePicker picker(this);
    picker.setTag(m_setup.tag);
    Modal::run(&picker);
}

void StockEntry::pickGoods()
{
    sao->setText(Chosen);
    GoodsPicker picker(this);
    picker.setTag(m_setup.tag);
    // The purchase price for purchases, the stock unit cost for the others.
    const bool purchase = m_setup.kind == StockPostings::Kind::Purchase;
    picker.setColumnVisible(4, purchase);
    picker.setColumnVisible(5, !purchase);
    Modal::run(&picker);
}

void StockEntry::lookUp()
{
    if (sao->text() != Scan)
        return;
    if (const auto sp = Lookup::goods(DM1->connection, Edit4->text())) {
        Edit5->setText(sp->ppgg);
        Edit6->setText(sp->dw);
        Edit7->setText(sp->price(priceField()).toString());
    } else {
        Edit5->clear();
        Edit6->clear();
        Edit7->setText(u"0"_s);
    }
}

void StockEntry::recompute()
{
    // A lone minus, or a text that is not (yet) a number, has no amount.
    bool okPrice = false, okQuantity = false;
    const Decimal price = valueOf(Edit7, &okPrice);
    const Decimal quantity = valueOf(Edit8, &okQuantity);
    if (!okPrice || !okQuantity) {
        Edit9->setText(u"0"_s);
        return;
    }
    try {
        Edit9->setText((price * quantity).format2());
    } catch (...) {
        Edit9->setText(u"0"_s);   // beyond the range: refused on save
    }
}

StockPostings::Line StockEntry::line() const
{
    StockPostings::Line l;
    l.rq = DateTimePicker1->date();
    l.party = Edit1->text().trimmed();
    l.jsr = Edit2->text().trimmed();
    l.key = {Edit4->text().trimmed(), Edit5->text().trimmed(), Edit6->text().trimmed()};
    l.jg = Decimal::fromString(Edit7->text().trimmed());
    l.sl = Decimal::fromString(Edit8->text().trimmed());
    l.je = Decimal::fromString(Edit9->text().trimmed());
    l.bz = Edit10->text().trimmed();
    return l;
}

void StockEntry::save()
{
    if (Edit8->text().trimmed() == u"-"_s)
        Edit8->setText(u"0"_s);
    if (!checkNumbers())
        return;
    roundNumbers();
    // The amount as the rounded price and quantity make it; beyond the range it is
    // refused here, before anything is written.
    Edit9->setText((Decimal::fromString(Edit7->text()) * Decimal::fromString(Edit8->text())).format2());
    const struct {
        QLineEdit *field;
        QString text;
        QLineEdit *focus;
    } checks[] = {
        {Edit1, m_setup.partyEmpty, Edit1},
        {Edit2, u"经办人不可为空！"_s, Edit2},
        {Edit5, u"商品不可为空！"_s, Edit4},
    };
    for (const auto &c : checks) {
        if (c.field->text().trimmed().isEmpty()) {
            Msg::info(c.text);
            c.focus->setFocus();
            return;
        }
    }
    if (Decimal::fromString(Edit8->text()).isZero()) {
        Msg::info(u"数量不可为0！"_s);
        Edit8->setFocus();
        return;
    }

    const StockPostings::Line l = line();
    Dataset *ds = m_list->dataset();
    if (isAdd()) {
        const qint64 row = StockPostings::add(*DM1, m_setup.kind, l).document;
        // The list follows the new document (when its statement selects it).
        if (ds->isOpen()) {
            ds->refreshIfOutdated();
            ds->gotoRowid(row);
        }
        for (QLineEdit *e : {Edit4, Edit5, Edit6, Edit10})
            e->clear();
        for (QLineEdit *e : {Edit7, Edit8, Edit9})
            e->setText(u"0"_s);
        Edit4->setFocus();
    } else {
        StockPostings::modify(*DM1, m_setup.kind, m_row, l);
        if (ds->isOpen())
            ds->refreshIfOutdated();
    }
    m_list->sumRows();
    if (!isAdd())
        accept();
}
