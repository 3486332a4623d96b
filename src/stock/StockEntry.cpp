/*
 * Provides the shared entry dialog for stock lines: date, party, handler, goods code and name,
 * price, quantity, unit, amount and remark on EntryDialog's grid. The derived dialog supplies the
 * party picker and the price field, the list the dataset. A hidden label holds the mode, sao or
 * xuan: under sao each change of the code looks the goods up and fills name, unit and price, under
 * xuan nothing is looked up, so a row's or picker's price stays. Price and quantity keep the
 * amount at their product; save checks, posts through StockPostings, re-sums the list and in add
 * mode clears the goods for the next line.
 */
#include "StockEntry.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "masterdata/GoodsPicker.h"
#include "masterdata/EmployeePicker.h"
#include "ui/DatePair.h"
#include "ui/DocumentList.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The two mode texts held in the hidden sao label; lookUp acts only when the label reads Scan.
const QString Scan = u"sao"_s;
const QString Chosen = u"xuan"_s;

// The pick buttons take no focus, so Tab and Enter move only between the edits.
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
    // Returns false so the focus event still reaches the code edit; the filter only resets the
    // mode.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_mode->setText(Scan);
        return false;
    }

private:
    QLabel *m_mode;
};

// A blank edit is accepted with a default Decimal; otherwise ok tells whether the text parsed,
// which a lone minus does not.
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
    dateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    dateLabel->setBuddy(dateEdit);
    g->addWidget(dateLabel, 0, 0, Qt::AlignRight);
    g->addWidget(dateEdit, 0, 1);

    partyEdit = addEdit(setup.party, u"Edit1"_s, 1);
    pickPartyButton = pickButton(this, u"SpeedButton1"_s, setup.partyHint);
    g->addWidget(pickPartyButton, 1, 2);
    handlerEdit = addEdit(u"经办人"_s, u"Edit2"_s, 2);
    pickHandlerButton = pickButton(this, u"SpeedButton2"_s, u"选择经办人"_s);
    g->addWidget(pickHandlerButton, 2, 2);
    codeEdit = addEdit(u"编码"_s, u"Edit4"_s, 3);
    pickGoodsButton = pickButton(this, u"SpeedButton3"_s, u"选择商品"_s);
    g->addWidget(pickGoodsButton, 3, 2);
    goodsNameEdit = addEdit(u"商品名称"_s, u"Edit5"_s, 4);
    priceEdit = addNumber(setup.what + u"单价"_s, u"Edit7"_s, false, 5);
    // The quantity passes setup.returns where the price passes false; the same flag adds the note
    // that a negative quantity is a return.
    quantityEdit = addNumber(setup.what + u"数量"_s, u"Edit8"_s, setup.returns, 6);
    unitEdit = new QLineEdit(this);
    unitEdit->setObjectName(u"Edit6"_s);
    unitEdit->setFixedWidth(48);
    g->addWidget(unitEdit, 6, 2);
    if (setup.returns)
        g->addWidget(new QLabel(u"数量＜0：退货"_s, this), 6, 3);
    amountEdit = addEdit(setup.what + u"金额"_s, u"Edit9"_s, 7);
    amountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remarkEdit = addEdit(u"备注说明"_s, u"Edit10"_s, 8);
    // These are filled only by pickers, lookups and recompute; code, price, quantity and remark
    // are the typed fields.
    for (QLineEdit *e : {partyEdit, handlerEdit, goodsNameEdit, unitEdit, amountEdit})
        makeReadOnly(e);
    for (QLineEdit *e : {priceEdit, quantityEdit, amountEdit})
        e->setText(u"0"_s);

    sao = new QLabel(Scan, this);
    sao->setObjectName(u"sao"_s);
    sao->hide();

    // Tab follows the grid rows, with the unit right after the quantity it sits beside.
    QWidget *order[] = {dateEdit, partyEdit, handlerEdit, codeEdit, goodsNameEdit, priceEdit, quantityEdit, unitEdit, amountEdit, remarkEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(pickPartyButton, &QToolButton::clicked, this, [this] { guarded([this] { pickParty(); }); });
    connect(pickHandlerButton, &QToolButton::clicked, this, [this] { guarded([this] { pickEmployee(); }); });
    connect(pickGoodsButton, &QToolButton::clicked, this, [this] { guarded([this] { pickGoods(); }); });
    onDoubleClick(partyEdit, [this] { pickParty(); });
    onDoubleClick(handlerEdit, [this] { pickEmployee(); });
    onDoubleClick(codeEdit, [this] { pickGoods(); });

    onEnter(dateEdit, [this] { focusNextChild(); });
    onEnter(partyEdit, [this] { partyEdit->text().trimmed().isEmpty() ? pickParty() : handlerEdit->setFocus(); });
    onEnter(handlerEdit, [this] { handlerEdit->text().trimmed().isEmpty() ? pickEmployee() : codeEdit->setFocus(); });
    for (QLineEdit *e : {codeEdit, goodsNameEdit})
        onEnter(e, [this] { goodsNameEdit->text().trimmed().isEmpty() ? pickGoods() : priceEdit->setFocus(); });
    onEnter(priceEdit, [this] { quantityEdit->setFocus(); });
    for (QLineEdit *e : {quantityEdit, unitEdit})
        onEnter(e, [this] { remarkEdit->setFocus(); });
    onEnter(amountEdit, [this] { remarkEdit->setFocus(); });
    onEnter(remarkEdit, [this] { saveButton->click(); });

    // Parented to the dialog; each time the code edit gains focus the mode returns to scan, so a
    // code typed after a pick or a modify is looked up.
    codeEdit->installEventFilter(new ScanOnFocus(sao, this));
    // Every keystroke or scan in the code edit calls lookUp, which returns at once unless in scan
    // mode.
    connect(codeEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { lookUp(); }); });
    connect(priceEdit, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(quantityEdit, &QLineEdit::textChanged, this, [this] { recompute(); });
}

void StockEntry::startAdd()
{
    setMode(EntryDialog::Mode::Add);
    // An add starts in scan mode so a typed or scanned code fills the goods at once.
    sao->setText(Scan);
    dateEdit->setDate(QDate::currentDate());
    for (QLineEdit *e : {partyEdit, handlerEdit, codeEdit, goodsNameEdit, unitEdit, remarkEdit})
        e->clear();
    for (QLineEdit *e : {priceEdit, quantityEdit, amountEdit})
        e->setText(u"0"_s);
}

void StockEntry::startModify()
{
    setMode(EntryDialog::Mode::Modify);
    // Filling the code must not put the catalogue's price over the row's own.
    sao->setText(Chosen);
    // The list's current row is the one to be rewritten; m_row keeps its rowid for save.
    Dataset *ds = m_list->dataset();
    m_row = ds->currentRowid();
    // The row's date text is read in yyyy-MM-dd form.
    dateEdit->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    partyEdit->setText(ds->text(StockPostings::partyColumn(m_setup.kind)));
    handlerEdit->setText(ds->text(u"jsr"_s));
    codeEdit->setText(ds->text(u"txm"_s));
    goodsNameEdit->setText(ds->text(u"ppgg"_s));
    unitEdit->setText(ds->text(u"dw"_s));
    // Setting price, then quantity, runs recompute twice, but the row's own amount je is set last
    // and stays shown.
    priceEdit->setText(ds->text(u"jg"_s));
    quantityEdit->setText(ds->text(u"sl"_s));
    amountEdit->setText(ds->text(u"je"_s));
    remarkEdit->setText(ds->text(u"bz"_s));
}

void StockEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        (isAdd() ? partyEdit : codeEdit)->setFocus();
}

void StockEntry::pickEmployee()
{
    EmployeePicker picker(this);
    connect(&picker, &EmployeePicker::picked, handlerEdit, &QLineEdit::setText);
    Modal::run(&picker);
}

void StockEntry::pickGoods()
{
    // Xuan while the picker is open, so writing the picked code triggers no lookup over the picked
    // price.
    sao->setText(Chosen);
    GoodsPicker picker(this);
    // The purchase price for purchases, the stock unit cost for the others.
    const bool purchase = m_setup.kind == StockPostings::Kind::Purchase;
    picker.setColumnVisible(4, purchase);
    picker.setColumnVisible(5, !purchase);
    // The price written matches the visible column: goods.price for a purchase, goods.cost for the
    // other kinds.
    connect(&picker, &GoodsPicker::picked, this, [this, purchase](const PickedGoods &goods) {
        codeEdit->setText(goods.code);
        goodsNameEdit->setText(goods.name);
        unitEdit->setText(goods.unit);
        priceEdit->setText(purchase ? goods.price : goods.cost);
    });
    Modal::run(&picker);
    // A purchase goes back to looking typed codes up however the picker closed.
    if (purchase)
        sao->setText(Scan);
}

void StockEntry::lookUp()
{
    if (sao->text() != Scan)
        return;
    // Looks the code up over DM1's connection; priceField, given by the derived dialog, names
    // which of the goods' prices is taken.
    if (const auto sp = Lookup::goods(DM1->connection, codeEdit->text())) {
        goodsNameEdit->setText(sp->ppgg);
        unitEdit->setText(sp->dw);
        priceEdit->setText(sp->price(priceField()).toString());
    } else {
        // An unknown or partly typed code clears name and unit and zeroes the price, so save
        // refuses until a real code is found.
        goodsNameEdit->clear();
        unitEdit->clear();
        priceEdit->setText(u"0"_s);
    }
}

void StockEntry::recompute()
{
    // A lone minus, or a text that is not (yet) a number, has no amount.
    bool okPrice = false, okQuantity = false;
    const Decimal price = valueOf(priceEdit, &okPrice);
    const Decimal quantity = valueOf(quantityEdit, &okQuantity);
    // Price 3.5 with quantity 4 gives an amount of 14; a quantity that is a lone minus gives 0.
    if (!okPrice || !okQuantity) {
        amountEdit->setText(u"0"_s);
        return;
    }
    try {
        amountEdit->setText((price * quantity).format2());
    } catch (...) {
        amountEdit->setText(u"0"_s);   // beyond the range: refused on save
    }
}

StockPostings::Line StockEntry::line() const
{
    // Every text is trimmed and price, quantity and amount converted with Decimal::fromString;
    // save builds the line only after its number checks and the recomputed amount.
    StockPostings::Line l;
    l.rq = dateEdit->date();
    l.party = partyEdit->text().trimmed();
    l.jsr = handlerEdit->text().trimmed();
    // The goods are identified by code, name and unit together.
    l.key = {codeEdit->text().trimmed(), goodsNameEdit->text().trimmed(), unitEdit->text().trimmed()};
    l.jg = Decimal::fromString(priceEdit->text().trimmed());
    l.sl = Decimal::fromString(quantityEdit->text().trimmed());
    l.je = Decimal::fromString(amountEdit->text().trimmed());
    l.bz = remarkEdit->text().trimmed();
    return l;
}

void StockEntry::save()
{
    // A lone minus becomes 0 first, so it is reported below as a zero quantity rather than as a
    // bad number.
    if (quantityEdit->text().trimmed() == u"-"_s)
        quantityEdit->setText(u"0"_s);
    if (!checkNumbers())
        return;
    roundNumbers();
    // The amount as the rounded price and quantity make it; beyond the range it is
    // refused here, before anything is written.
    amountEdit->setText((Decimal::fromString(priceEdit->text()) * Decimal::fromString(quantityEdit->text())).format2());
    // Checked in this order, the first empty field shows its message and takes the focus; an empty
    // goods name sends focus to the code, where goods are found.
    const struct {
        QLineEdit *field;
        QString text;
        QLineEdit *focus;
    } checks[] = {
        {partyEdit, m_setup.partyEmpty, partyEdit},
        {handlerEdit, u"经办人不可为空！"_s, handlerEdit},
        {goodsNameEdit, u"商品不可为空！"_s, codeEdit},
    };
    for (const auto &c : checks) {
        if (c.field->text().trimmed().isEmpty()) {
            Msg::info(c.text);
            c.focus->setFocus();
            return;
        }
    }
    // Zero is refused; negative quantities are not refused here.
    if (Decimal::fromString(quantityEdit->text()).isZero()) {
        Msg::info(u"数量不可为0！"_s);
        quantityEdit->setFocus();
        return;
    }

    const StockPostings::Line l = line();
    Dataset *ds = m_list->dataset();
    if (isAdd()) {
        // The result's document is the new line's rowid.
        const qint64 row = StockPostings::add(*DM1, m_setup.kind, l).document;
        // The list follows the new document (when its statement selects it).
        if (ds->isOpen()) {
            // Reloaded before moving, so gotoRowid can find the row just written.
            ds->refreshIfOutdated();
            ds->gotoRowid(row);
        }
        // Date, party and handler stay for the next line; the goods, remark and numbers are reset.
        for (QLineEdit *e : {codeEdit, goodsNameEdit, unitEdit, remarkEdit})
            e->clear();
        for (QLineEdit *e : {priceEdit, quantityEdit, amountEdit})
            e->setText(u"0"_s);
        // Focus back on the code, which through ScanOnFocus also puts the dialog into scan mode.
        codeEdit->setFocus();
    } else {
        // Rewrites the line whose rowid startModify stored.
        StockPostings::modify(*DM1, m_setup.kind, m_row, l);
        if (ds->isOpen())
            ds->refreshIfOutdated();
    }
    // The totals are re-summed after both add and modify; only a modify closes the dialog, an add
    // stays open for the next line.
    m_list->sumRows();
    if (!isAdd())
        accept();
}
