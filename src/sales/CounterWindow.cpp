/*
 * Runs the counter's sales bill. The window writes what the cashier types into the BillUnderEdit
 * it owns, and redraws every field from that bill whenever it signals changed, so the bill rather
 * than the widgets holds the state. Buttons, menu actions, function keys and Enter all reach the
 * handlers through guarded, which turns a lost database connection into a switch to offline
 * selling when a CounterLink exists. followLink keeps the bill on the server data or on the
 * offline copy, as the link stands; while online it also starts a NumberWatch whose notices, like
 * window activation, refresh the bill number. FormShow starts a bill, hold or checkout ends it and
 * starts the next, and FormClose abandons it once.
 */
#include "CounterWindow.h"
#include "BillLineDialog.h"
#include "HeldBillPicker.h"
#include "CheckoutDialog.h"
#include "ServerWait.h"
#include "data/offline/NumberWatch.h"
#include "sales/logic/CounterLink.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/DbError.h"
#include "data/DataModule.h"
#include "masterdata/MemberPicker.h"
#include "masterdata/CounterGoodsPicker.h"
#include "masterdata/EmployeePicker.h"
#include "masterdata/logic/GoodsNames.h"
#include "ui/DbGrid.h"
#include "ui/DoubleClick.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QAction>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using SalesBill::Mode;

// The constructor sets this pointer and the destructor clears it; QPointer also turns null once
// the window's QObject part is gone.
QPointer<CounterWindow> counterWindow;

namespace {
// Only a text that differs is set: setting the same text would move the cursor and drop
// the selection of the edit being typed in.
void showText(QLineEdit *e, const QString &text)
{
    if (e->text() != text)
        e->setText(text);
}

QDate today() { return QDate::currentDate(); }
} // namespace

// m_bill is built on DM1 before the body runs, so the layout and the connections below can use it
// at once.
CounterWindow::CounterWindow(QWidget *parent) : ChildWindow(u"TFtjxsd1"_s, u"新增销售出库单"_s, parent), m_bill(*DM1)
{
    counterWindow = this;
    // The goods picker beside the counter searches the names kept in memory: they are read
    // in the background while the cashier starts.
    GoodsNames::of(*DM1).prepare();
    becomeCurrent();
    setupUi(this);
    // The grid shows the counter's own lines: no other window reopens them.
    m_linesModel = new DatasetModel(&m_bill.lines(), this);
    linesGrid->setDataSource(m_linesModel);
    connectHandlers();
    bindKeys();
    connect(&m_bill, &BillUnderEdit::changed, this, &CounterWindow::showBill);
    // The bill's lines dataset has been replaced, so a model is built on the new one and handed to
    // the grid first. The old model is deleted only after that, so the grid never holds a deleted
    // model.
    connect(&m_bill, &BillUnderEdit::linesReplaced, this, [this] {
        DatasetModel *left = m_linesModel;
        m_linesModel = new DatasetModel(&m_bill.lines(), this);
        linesGrid->setDataSource(m_linesModel);
        delete left;
    });
    // Without a link, nothing follows the server's state, and guarded rethrows every database
    // error.
    if (CounterLink *link = CounterLink::instance())
        connect(link, &CounterLink::changed, this, [this] { guarded([this] { followLink(); }); });
}

CounterWindow::~CounterWindow()
{
    // Compared with this, so that a pointer already set to another counter window is left
    // untouched.
    if (counterWindow == this)
        counterWindow = nullptr;
}

void CounterWindow::openWindow() { showSingle(counterWindow); }

void CounterWindow::connectHandlers()
{
    // Every handler connected here runs inside guarded, so a lost connection during any click or
    // menu action goes through the offline switch. The member pointer is captured by value.
    auto on = [this](auto *sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(salespersonButton, &QToolButton::clicked, &CounterWindow::pickSalesperson);
    on(memberButton, &QToolButton::clicked, &CounterWindow::pickMember);
    on(goodsButton, &QToolButton::clicked, &CounterWindow::pickGoods);
    on(addLineButton, &QToolButton::clicked, &CounterWindow::addLine);
    on(deleteLineButton, &QToolButton::clicked, &CounterWindow::deleteLine);
    on(quantityButton, &QToolButton::clicked, &CounterWindow::changeQuantity);
    on(priceButton, &QToolButton::clicked, &CounterWindow::changePrice);
    on(deleteLineAction, &QAction::triggered, &CounterWindow::deleteLine);
    on(quantityAction, &QAction::triggered, &CounterWindow::changeQuantity);
    on(priceAction, &QAction::triggered, &CounterWindow::changePrice);
    on(linesGrid, &DbGrid::rowDoubleClicked, &CounterWindow::changeQuantity);
    on(heldButton, &QPushButton::clicked, &CounterWindow::retrieveHeld);
    on(newButton, &QPushButton::clicked, &CounterWindow::newBill);
    on(checkoutButton, &QPushButton::clicked, &CounterWindow::checkout);
    on(holdButton, &QPushButton::clicked, &CounterWindow::hold);
    on(closeButton, &QPushButton::clicked, &CounterWindow::close);
    // What is typed goes into the bill; the bill's own changes come back through showBill.
    auto typed = [this](QLineEdit *e, void (BillUnderEdit::*set)(const QString &), QString (BillUnderEdit::*get)() const) {
        // The comparison breaks the loop with showBill. When showBill sets an edit, textChanged
        // fires, finds the text already equal to the bill's value, and sets nothing again.
        connect(e, &QLineEdit::textChanged, this, [this, set, get](const QString &t) {
            if (t != (m_bill.*get)())
                guarded([&] { (m_bill.*set)(t); });
        });
    };
    typed(salespersonEdit, &BillUnderEdit::setSalesperson, &BillUnderEdit::salesperson);
    typed(remarkEdit, &BillUnderEdit::setRemark, &BillUnderEdit::remark);
    typed(codeEdit, &BillUnderEdit::setCode, &BillUnderEdit::code);
    // The card is compared with the member record's card field, since the bill has no plain getter
    // for it.
    connect(cardEdit, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t != m_bill.member().card)
            guarded([&] { m_bill.setCard(t); });
    });
    // The date goes straight to the bill, with neither guarded nor a comparison.
    connect(dateEdit, &QDateEdit::dateChanged, &m_bill, &BillUnderEdit::setDate);
    codeEdit->installEventFilter(this);
    cardEdit->installEventFilter(this);
}

void CounterWindow::bindKeys()
{
    // Esc clicks the close button.
    m_keys.setEscapeButton(closeButton);
    const std::pair<int, QAbstractButton *> keys[] = {
        {Qt::Key_F5, heldButton},     {Qt::Key_F6, newButton},         {Qt::Key_F7, checkoutButton},
        {Qt::Key_F8, holdButton},     {Qt::Key_F9, addLineButton},     {Qt::Key_F10, deleteLineButton},
        {Qt::Key_F11, quantityButton}, {Qt::Key_F12, priceButton}};
    // Each key only clicks its button, so the key and the mouse share the same guarded handler.
    for (auto [key, b] : keys)
        m_keys.onKey(key, [b] { b->click(); });
    // Enter in an empty field opens its picker, otherwise moves on.
    auto pickOr = [this](QLineEdit *e, QAbstractButton *picker, std::function<void()> next) {
        // The text is trimmed, so a field holding only spaces counts as empty. For example, "  "
        // in the card field opens the member picker, while "0" moves on to the code field.
        m_keys.onEnter(e, [e, picker, next] {
            if (e->text().trimmed().isEmpty())
                picker->click();
            else
                next();
        });
    };
    auto toTxm = [this] { codeEdit->setFocus(); };
    pickOr(salespersonEdit, salespersonButton, [this] { focusCard(); });
    pickOr(cardEdit, memberButton, toTxm);
    pickOr(memberNameEdit, memberButton, toTxm);
    // Enter on a filled code field adds the keyed goods as a line, through the F9 button.
    pickOr(codeEdit, goodsButton, [this] { addLineButton->click(); });
    for (QLineEdit *e : {cardStatusEdit, levelEdit, discountEdit, billPointsEdit, contactEdit, remarkEdit})
        m_keys.onEnter(e, toTxm);
    m_keys.onEnter(dateEdit, [this] { numberEdit->setFocus(); });   // dh moves on by default
    // A double-click opens the picker whatever the field holds; Enter does so only on an empty
    // field.
    onDoubleClick(salespersonEdit, [this] { pickSalesperson(); });
    onDoubleClick(cardEdit, [this] { pickMember(); });
    onDoubleClick(codeEdit, [this] { pickGoods(); });
}

void CounterWindow::keyPressEvent(QKeyEvent *e)
{
    // KeyMap gets the key first, and only keys it does not handle reach the base window.
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

bool CounterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Arriving in the code field checks the member first. A refusal shows its message and moves
    // the focus back to the card field.
    if (watched == codeEdit && event->type() == QEvent::FocusIn) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back from a message box or another window is not entering the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guarded([this] { memberChecked(); });
    }
    if (watched == cardEdit && event->type() == QEvent::FocusIn)
        selectWalkInCard();
    // The base result is always returned, so the focus event still reaches the edit.
    return ChildWindow::eventFilter(watched, event);
}

// The walk-in card "0" is a placeholder: selected whenever the cashier arrives at the
// field, the card typed replaces it instead of being appended to it.
void CounterWindow::selectWalkInCard()
{
    if (cardEdit->text() == SalesBill::WalkInCard)
        cardEdit->selectAll();
}

void CounterWindow::focusCard()
{
    cardEdit->setFocus();
    // Selecting again after setFocus covers the case where the card field already has the focus,
    // because then no FocusIn reaches the event filter.
    selectWalkInCard();
}

void CounterWindow::showBill()
{
    const BillUnderEdit &b = m_bill;
    // Any mode other than Modify is shown as a new bill (新增).
    const bool modifying = b.mode() == Mode::Modify;
    setWindowTitle(modifying ? u"修改销售出库单"_s : u"新增销售出库单"_s);
    modeLabel->setText(modifying ? u"修改"_s : u"新增"_s);
    showText(numberEdit, b.number());
    // An invalid bill date leaves the picker on the date it shows.
    if (b.date().isValid())
        dateEdit->setDate(b.date());
    showText(salespersonEdit, b.salesperson());
    const BillUnderEdit::Member &m = b.member();
    showText(cardEdit, m.card);
    showText(memberNameEdit, m.name);
    showText(cardStatusEdit, m.status);
    showText(levelEdit, m.level);
    showText(discountEdit, m.discount.toString());
    showText(pointsEdit, m.points.toString());
    showText(contactEdit, m.contact);
    showText(remarkEdit, b.remark());
    // These are the goods found for the code being keyed; the hidden edits keep their unit,
    // discount flag and prices.
    const SalesBill::Goods &g = b.keyedGoods();
    showText(codeEdit, b.code());
    showText(goodsNameEdit, g.ppgg);
    showText(unitEdit, g.dw);
    showText(discountFlagEdit, g.zkbj);
    showText(listPriceEdit, g.yjg.toString());
    showText(costEdit, g.cbjg.toString());
    showText(pointsBaseEdit, g.jfjs.toString());
    showText(quantityTotalEdit, b.totals().quantity.toString());
    showText(amountTotalEdit, b.totals().amount.toString());
    showText(billPointsEdit, b.totals().points.toString());
}

void CounterWindow::FormShow()
{
    // Every showing of the window starts a fresh bill.
    guarded([this] { newBill(); });
}

void CounterWindow::guarded(const std::function<void()> &handler)
{
    // Only a lost connection is handled here, and only while a link exists and the bill is still
    // online. Every other error, and a loss while already offline, is rethrown to Form::guarded.
    Form::guarded([&] {
        try {
            handler();
        } catch (const DbError &e) {
            CounterLink *link = CounterLink::instance();
            if (!link || !e.isConnectionLost() || m_bill.offline())
                throw;
            // The link is told first, so followLink finds it offline and moves the bill onto the
            // copy. The message then asks the cashier to repeat the unfinished step.
            link->connectionLost();
            followLink();
            Msg::warning(u"与数据库服务器的连接已断开，收银台转为离线销售，刚才的操作没有完成，请再做一次。"_s);
        }
    });
}

void CounterWindow::followLink()
{
    CounterLink *link = CounterLink::instance();
    if (!link)
        return;
    // While offline, the bill moves to the link's copy just once; later calls find it already
    // offline and return.
    if (link->offline()) {
        if (!m_bill.offline())
            m_bill.moveTo(link->copyData(), true, today());
        return;
    }
    m_bill.lines().refreshIfOutdated();
    // The bill returns to the server only when it has no lines, so a bill begun offline is
    // finished offline.
    if (m_bill.offline() && m_bill.lines().isEmpty())
        m_bill.moveTo(link->serverData(), false, today());
    if (!m_bill.offline()) {
        watchNumbers();
        m_bill.refreshNumber(today());
    }
}

// Another counter's save or claim of numbers, as the server announces it, moves the
// number shown on. The watch keeps its session for the window's life, opening it again
// once the server is back, so it is made once.
void CounterWindow::watchNumbers()
{
    if (m_numbers)
        return;
    // The notice's text is ignored. The refresh is queued to this window's event loop and skipped
    // once closing has begun.
    m_numbers = std::make_unique<NumberWatch>(CounterLink::serverConninfo(), [this](const QString &) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_closing)
                    refreshNumber();
            },
            Qt::QueuedConnection);
    });
}

void CounterWindow::refreshNumber()
{
    guarded([this] { m_bill.refreshNumber(today()); });
}

bool CounterWindow::event(QEvent *e)
{
    // Back at the counter: the number shown may have been saved by another counter meanwhile.
    if (e->type() == QEvent::WindowActivate && isVisible() && !m_closing)
        refreshNumber();
    return ChildWindow::event(e);
}

void CounterWindow::recomputeTotals() { m_bill.recomputeTotals(); }
QString CounterWindow::billNumber() const { return m_bill.number(); }
Decimal CounterWindow::memberDiscount() const { return m_bill.member().discount; }
QString CounterWindow::memberLevel() const { return m_bill.member().level; }

void CounterWindow::addGoods(const SalesBill::Goods &goods) { showLine(m_bill.addGoods(goods)); }

// The grid on a line just added.
void CounterWindow::showLine(qint64 id)
{
    Dataset &lines = m_bill.lines();
    // The lines are refreshed before locating, so the row just added with this id can be found.
    lines.refreshIfOutdated();
    lines.locate(u"id"_s, QString::number(id));
}

// ---------------------------------------------------------------- handlers

void CounterWindow::newBill()
{
    // Following the link first lets the new bill start on the side the link currently stands on.
    followLink();
    // When no bill can be started, the window closes. Offline the warning comes from ServerWait,
    // online it is SalesBill::TooManyBills.
    if (!m_bill.startNew(today())) {
        // Offline the numbers come from the blocks claimed while online.
        Msg::warning(m_bill.offline() ? ServerWait::message() : SalesBill::TooManyBills);
        close();
        return;
    }
    salespersonEdit->setFocus();
}

// A refusal of the bill's rules, told with the focus on the field it is about.
bool CounterWindow::refused(const std::optional<BillUnderEdit::Refusal> &r)
{
    if (!r)
        return false;
    if (r->field == BillUnderEdit::Field::Salesperson) {
        Msg::info(r->text);
        salespersonEdit->setFocus();
    } else if (r->field == BillUnderEdit::Field::Card) {
        cardEdit->setFocus();
        Msg::info(r->text);
    } else {
        Msg::info(r->text);
    }
    // True means refused; memberChecked and checksBeforeSaving negate it.
    return true;
}

bool CounterWindow::memberChecked() { return !refused(m_bill.memberRefusal()); }

void CounterWindow::pickSalesperson()
{
    EmployeePicker picker(this);
    // The picked name goes through setText, and the textChanged connection then writes it into the
    // bill.
    connect(&picker, &EmployeePicker::picked, salespersonEdit, &QLineEdit::setText);
    Modal::run(&picker);
}

void CounterWindow::pickMember()
{
    MemberPicker picker(this);
    connect(&picker, &MemberPicker::picked, this, [this](const PickedMember &member) { cardEdit->setText(member.card); });
    Modal::run(&picker);
}

void CounterWindow::pickGoods()
{
    // The goods picker opens only after the member check passes.
    if (memberChecked())
        CounterGoodsPicker::openWindow();
}

void CounterWindow::addLine()
{
    if (!m_bill.hasKeyedGoods()) {
        Msg::info(u"商品不可为空！"_s);
        codeEdit->setFocus();
        return;
    }
    showLine(m_bill.addKeyedGoods());
    codeEdit->setFocus();
}

void CounterWindow::deleteLine()
{
    if (m_bill.lines().isEmpty()) {
        Msg::warning(u"没有明细可删除！"_s);
        return;
    }
    if (Msg::confirm(u"确定要删除此明细么？"_s))
        m_bill.deleteCurrentLine();
}

void CounterWindow::changeLine(const QString &caption, BillLineDialog::Change change)
{
    if (m_bill.lines().isEmpty()) {
        Msg::warning(u"没有明细可修改！"_s);
        return;
    }
    // The dialog gets the bill and the kind of change, and it is filled from the texts of the
    // current row.
    BillLineDialog dlg(this, m_bill, change);
    dlg.setWindowTitle(caption);
    const Dataset &c = m_bill.lines();
    dlg.fill(c.text(u"txm"_s), c.text(u"ppgg"_s), c.text(u"sl"_s), c.text(u"jg"_s), c.text(u"je"_s));
    Modal::run(&dlg);
}

void CounterWindow::changeQuantity() { changeLine(u"修改销售数量"_s, BillLineDialog::Change::Quantity); }

void CounterWindow::changePrice() { changeLine(u"修改销售单价"_s, BillLineDialog::Change::Price); }

void CounterWindow::retrieveHeld()
{
    HeldBillPicker dlg(this);
    // The picker's member filters start empty each time it is opened.
    dlg.cardEdit->clear();
    dlg.memberNameEdit->clear();
    Modal::run(&dlg);
}

void CounterWindow::loadHeldBill(qint64 headerId)
{
    if (!m_bill.loadHeld(headerId))
        Msg::warning(u"该单据已不存在！"_s);
}

bool CounterWindow::checksBeforeSaving() { return !refused(m_bill.savingRefusal()); }

void CounterWindow::hold()
{
    if (!checksBeforeSaving())
        return;
    // The mode is read before saving, because afterCheckout decides on it: a modified bill leads
    // to newBill, while a new one leads to startNext.
    const Mode m = m_bill.mode();
    m_bill.hold(today());
    afterCheckout(m);
}

void CounterWindow::checkout()
{
    if (!checksBeforeSaving())
        return;
    const Mode m = m_bill.mode();
    CheckoutDialog dlg(this, m_bill);
    // Cancelling, or a dialog that did not settle, leaves the bill open as it was.
    if (Modal::run(&dlg) == QDialog::Accepted && dlg.settled())
        afterCheckout(m);
}

void CounterWindow::afterCheckout(Mode m)
{
    if (m == Mode::Modify) {
        newBill();
    } else if (!m_bill.startNext(today())) {
        Msg::warning(m_bill.offline() ? ServerWait::message() : SalesBill::TooManyBills);
        close();
    } else {
        // The next bill follows the link and puts the cursor on the card, with the walk-in card
        // selected.
        followLink();
        focusCard();
    }
}

void CounterWindow::FormClose()
{
    // The flag makes closing run once and also stops the queued and activation refreshes of the
    // number.
    if (m_closing)
        return;
    m_closing = true;
    m_bill.abandon();
    if (counterGoodsPicker)
        counterGoodsPicker->close();
}
