#include "CounterWindow.h"
#include "BillLineDialog.h"
#include "HeldBillPicker.h"
#include "CheckoutDialog.h"
#include "data/dataset/Dataset.h"
#include "data/dataset/DatasetModel.h"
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
#include "ui/Selection.h"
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
    DBGrid1->setDataSource(m_linesModel);
    connectHandlers();
    bindKeys();
    connect(&m_bill, &BillUnderEdit::changed, this, &CounterWindow::showBill);
    // The employee and member pickers write into jsr and hybm of the window tagged "tjxs".
    Selection::setReceiver(u"tjxs"_s, this);
}

CounterWindow::~CounterWindow()
{
    if (counterWindow == this)
        counterWindow = nullptr;
}

void CounterWindow::openWindow() { showSingle(counterWindow); }

void CounterWindow::connectHandlers()
{
    auto on = [this](auto *sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler] { Form::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(SpeedButton1, &QToolButton::clicked, &CounterWindow::pickSalesperson);
    on(SpeedButton2, &QToolButton::clicked, &CounterWindow::pickMember);
    on(SpeedButton3, &QToolButton::clicked, &CounterWindow::pickGoods);
    on(SB1, &QToolButton::clicked, &CounterWindow::addLine);
    on(SB2, &QToolButton::clicked, &CounterWindow::deleteLine);
    on(SB3, &QToolButton::clicked, &CounterWindow::changeQuantity);
    on(SB4, &QToolButton::clicked, &CounterWindow::changePrice);
    on(N1, &QAction::triggered, &CounterWindow::deleteLine);
    on(N2, &QAction::triggered, &CounterWindow::changeQuantity);
    on(N3, &QAction::triggered, &CounterWindow::changePrice);
    on(DBGrid1, &DbGrid::rowDoubleClicked, &CounterWindow::changeQuantity);
    on(BB2, &QPushButton::clicked, &CounterWindow::retrieveHeld);
    on(newButton, &QPushButton::clicked, &CounterWindow::newBill);
    on(BB4, &QPushButton::clicked, &CounterWindow::checkout);
    on(BB5, &QPushButton::clicked, &CounterWindow::hold);
    on(BB6, &QPushButton::clicked, &CounterWindow::close);
    // What is typed goes into the bill; the bill's own changes come back through showBill.
    auto typed = [this](QLineEdit *e, void (BillUnderEdit::*set)(const QString &), QString (BillUnderEdit::*get)() const) {
        connect(e, &QLineEdit::textChanged, this, [this, set, get](const QString &t) {
            if (t != (m_bill.*get)())
                Form::guarded([&] { (m_bill.*set)(t); });
        });
    };
    typed(jsr, &BillUnderEdit::setSalesperson, &BillUnderEdit::salesperson);
    typed(bz, &BillUnderEdit::setRemark, &BillUnderEdit::remark);
    typed(txm, &BillUnderEdit::setCode, &BillUnderEdit::code);
    connect(hybm, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t != m_bill.member().card)
            Form::guarded([&] { m_bill.setCard(t); });
    });
    connect(DateTimePicker1, &QDateEdit::dateChanged, &m_bill, &BillUnderEdit::setDate);
    txm->installEventFilter(this);
    hybm->installEventFilter(this);
}

void CounterWindow::bindKeys()
{
    m_keys.setEscapeButton(BB6);
    const std::pair<int, QAbstractButton *> keys[] = {{Qt::Key_F5, BB2},  {Qt::Key_F6, newButton}, {Qt::Key_F7, BB4},
                                                      {Qt::Key_F8, BB5},  {Qt::Key_F9, SB1},       {Qt::Key_F10, SB2},
                                                      {Qt::Key_F11, SB3}, {Qt::Key_F12, SB4}};
    for (auto [key, b] : keys)
        m_keys.onKey(key, [b] { b->click(); });
    // Enter in an empty field opens its picker, otherwise moves on.
    auto pickOr = [this](QLineEdit *e, QAbstractButton *picker, std::function<void()> next) {
        m_keys.onEnter(e, [e, picker, next] {
            if (e->text().trimmed().isEmpty())
                picker->click();
            else
                next();
        });
    };
    auto toTxm = [this] { txm->setFocus(); };
    pickOr(jsr, SpeedButton1, [this] { focusCard(); });
    pickOr(hybm, SpeedButton2, toTxm);
    pickOr(hymc, SpeedButton2, toTxm);
    pickOr(txm, SpeedButton3, [this] { SB1->click(); });
    for (QLineEdit *e : {ztbj, dj, zk, bcjf, dhdz, bz})
        m_keys.onEnter(e, toTxm);
    m_keys.onEnter(DateTimePicker1, [this] { dh->setFocus(); });   // dh moves on by default
    onDoubleClick(jsr, [this] { pickSalesperson(); });
    onDoubleClick(hybm, [this] { pickMember(); });
    onDoubleClick(txm, [this] { pickGoods(); });
}

void CounterWindow::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

bool CounterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txm && event->type() == QEvent::FocusIn) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back from a message box or another window is not entering the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Form::guarded([this] { memberChecked(); });
    }
    if (watched == hybm && event->type() == QEvent::FocusIn)
        selectWalkInCard();
    return ChildWindow::eventFilter(watched, event);
}

// The walk-in card "0" is a placeholder: selected whenever the cashier arrives at the
// field, the card typed replaces it instead of being appended to it.
void CounterWindow::selectWalkInCard()
{
    if (hybm->text() == SalesBill::WalkInCard)
        hybm->selectAll();
}

void CounterWindow::focusCard()
{
    hybm->setFocus();
    selectWalkInCard();
}

void CounterWindow::showBill()
{
    const BillUnderEdit &b = m_bill;
    const bool modifying = b.mode() == Mode::Modify;
    setWindowTitle(modifying ? u"修改销售出库单"_s : u"新增销售出库单"_s);
    ST1->setText(modifying ? u"修改"_s : u"新增"_s);
    showText(dh, b.number());
    if (b.date().isValid())
        DateTimePicker1->setDate(b.date());
    showText(jsr, b.salesperson());
    const BillUnderEdit::Member &m = b.member();
    showText(hybm, m.card);
    showText(hymc, m.name);
    showText(ztbj, m.status);
    showText(dj, m.level);
    showText(zk, m.discount.toString());
    showText(zjf, m.points.toString());
    showText(dhdz, m.contact);
    showText(bz, b.remark());
    const SalesBill::Goods &g = b.keyedGoods();
    showText(txm, b.code());
    showText(ppgg, g.ppgg);
    showText(dw, g.dw);
    showText(zkbj, g.zkbj);
    showText(yjg, g.yjg.toString());
    showText(cbjg, g.cbjg.toString());
    showText(jfjs, g.jfjs.toString());
    showText(E1, b.totals().quantity.toString());
    showText(E2, b.totals().amount.toString());
    showText(bcjf, b.totals().points.toString());
}

void CounterWindow::FormShow() { newBill(); }

void CounterWindow::recomputeTotals() { m_bill.recomputeTotals(); }
QString CounterWindow::billNumber() const { return m_bill.number(); }
Decimal CounterWindow::memberDiscount() const { return m_bill.member().discount; }
QString CounterWindow::memberLevel() const { return m_bill.member().level; }

void CounterWindow::addGoods(const SalesBill::Goods &goods) { showLine(m_bill.addGoods(goods)); }

// The grid on a line just added.
void CounterWindow::showLine(qint64 id)
{
    Dataset &lines = m_bill.lines();
    lines.refreshIfOutdated();
    lines.locate(u"id"_s, QString::number(id));
}

// ---------------------------------------------------------------- handlers

void CounterWindow::newBill()
{
    if (!m_bill.startNew(today())) {
        Msg::warning(SalesBill::TooManyBills);
        close();
        return;
    }
    jsr->setFocus();
}

// A refusal of the bill's rules, told with the focus on the field it is about.
bool CounterWindow::refused(const std::optional<BillUnderEdit::Refusal> &r)
{
    if (!r)
        return false;
    if (r->field == BillUnderEdit::Field::Salesperson) {
        Msg::info(r->text);
        jsr->setFocus();
    } else if (r->field == BillUnderEdit::Field::Card) {
        hybm->setFocus();
        Msg::info(r->text);
    } else {
        Msg::info(r->text);
    }
    return true;
}

bool CounterWindow::memberChecked() { return !refused(m_bill.memberRefusal()); }

void CounterWindow::pickSalesperson()
{
    EmployeePicker picker(this);
    picker.setTag(u"tjxs"_s);
    Modal::run(&picker);
}

void CounterWindow::pickMember()
{
    MemberPicker picker(this);
    picker.setTag(u"tjxs"_s);
    Modal::run(&picker);
}

void CounterWindow::pickGoods()
{
    if (memberChecked())
        CounterGoodsPicker::openWindow();
}

void CounterWindow::addLine()
{
    if (!m_bill.hasKeyedGoods()) {
        Msg::info(u"商品不可为空！"_s);
        txm->setFocus();
        return;
    }
    showLine(m_bill.addKeyedGoods());
    txm->setFocus();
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

void CounterWindow::changeLineDialog(const QString &caption, const QString &modeFlag)
{
    if (m_bill.lines().isEmpty()) {
        Msg::warning(u"没有明细可修改！"_s);
        return;
    }
    BillLineDialog dlg(this, m_bill);
    dlg.setWindowTitle(caption);
    dlg.ST1->setText(modeFlag);
    const Dataset &c = m_bill.lines();
    dlg.fill(c.text(u"txm"_s), c.text(u"ppgg"_s), c.text(u"sl"_s), c.text(u"jg"_s), c.text(u"je"_s));
    Modal::run(&dlg);
}

void CounterWindow::changeQuantity() { changeLineDialog(u"修改销售数量"_s, u"xgsl"_s); }

void CounterWindow::changePrice() { changeLineDialog(u"修改销售单价"_s, u"xgjg"_s); }

void CounterWindow::retrieveHeld()
{
    HeldBillPicker dlg(this);
    dlg.Edit1->clear();
    dlg.Edit2->clear();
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
    if (Modal::run(&dlg) == QDialog::Accepted && dlg.settled())
        afterCheckout(m);
}

void CounterWindow::afterCheckout(Mode m)
{
    if (m == Mode::Modify) {
        newBill();
    } else if (!m_bill.startNext(today())) {
        Msg::warning(SalesBill::TooManyBills);
        close();
    } else {
        focusCard();
    }
}

void CounterWindow::FormClose()
{
    if (m_closing)
        return;
    m_closing = true;
    m_bill.abandon();
    if (counterGoodsPicker)
        counterGoodsPicker->close();
}
