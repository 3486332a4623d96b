/*
 * Takes payment for the counter's bill. The constructor fills the bill's points, the member's
 * points after the bill and the amount due, and sets the paid field to "0". As the paid or due
 * text changes, the change is shown as paid minus due, in red when negative. Confirm checks the
 * payment in a fixed order and asks the user where needed. Offline, it saves to the journal before
 * printing; online, it prints first and then saves through the bill's checkout. A lost connection
 * switches the counter to offline and rejects the dialog. m_settled is set only by the two save
 * paths.
 */
#include "CheckoutDialog.h"
#include "PostedStock.h"
#include "ServerWait.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "sales/logic/CounterLink.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "print/SalesPrintouts.h"
#include "sales/logic/BillUnderEdit.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Text that does not parse ("", "-", ".") counts as zero, so the change and printout figures never
// fail on a half-typed field.
Decimal value(const QLineEdit *e)
{
    bool ok = false;
    Decimal d = Decimal::parse(e->text(), &ok);
    return ok ? d : Decimal();
}
} // namespace

CheckoutDialog::CheckoutDialog(QWidget *parent, BillUnderEdit &bill) : Form(parent, u"TFzhaoling1"_s), m_bill(bill)
{
    setWindowTitle(u"结帐收款"_s);
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    const QFont labelFont = Fonts::songti(27);
    const QFont editFont = Fonts::songti(40);
    // Read-only rows get no focus, which leaves the paid field as the only one the user reaches.
    auto row = [&](int r, QLabel *&label, const QString &labelName, const QString &caption, QLineEdit *&edit,
                   const QString &name, bool readOnly, const QString &hint) {
        label = new QLabel(caption, this);
        label->setObjectName(labelName);
        label->setFont(labelFont);
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setFont(editFont);
        edit->setReadOnly(readOnly);
        edit->setMinimumWidth(300);
        if (readOnly)
            edit->setFocusPolicy(Qt::NoFocus);
        if (!hint.isEmpty())
            edit->setToolTip(hint);
        grid->addWidget(label, r, 0, Qt::AlignRight);
        grid->addWidget(edit, r, 1);
    };
    row(0, billPointsLabel, u"StaticText1"_s, u"本次积分"_s, billPointsEdit, u"bcjf"_s, true, {});
    row(1, pointsLabel, u"StaticText5"_s, u"累计积分"_s, pointsEdit, u"zjf"_s, true, {});
    row(2, dueLabel, u"StaticText2"_s, u"应收金额"_s, dueEdit, u"yse"_s, true, u"应收金额＜0：表示应退款"_s);
    row(3, paidLabel, u"StaticText3"_s, u"顾客支付"_s, paidEdit, u"zhifu"_s, false, u"正负方向必须跟应收金额一致"_s);
    row(4, changeLabel, u"StaticText4"_s, u"本店找零"_s, changeEdit, u"zhaoling"_s, true, u"找零＜0：顾客欠款"_s);
    paidInFullButton = new QToolButton(this);
    paidInFullButton->setObjectName(u"SpeedButton1"_s);
    paidInFullButton->setText(u"付清"_s);
    paidInFullButton->setFont(labelFont);
    // A tool button that takes no focus leaves focus in the paid field, so clicking 付清 does not
    // fire paidLeft.
    paidInFullButton->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(paidInFullButton, 3, 2);
    NumberEdit::attach(paidEdit, true);
    // The filter catches the paid field's FocusOut to normalise its text in paidLeft.
    paidEdit->installEventFilter(this);

    printCheck = new QCheckBox(u"收款后立即打印"_s, this);
    printCheck->setObjectName(u"CheckBox1"_s);
    outer->addWidget(printCheck);
    auto *buttons = new QHBoxLayout;
    previewButton = new QPushButton(u"预览大单241"_s, this);
    previewButton->setObjectName(u"BitBtn2"_s);
    previewButton->setToolTip(u"只可预览单据241mm"_s);
    confirmButton = new QPushButton(u"确定收款"_s, this);
    confirmButton->setObjectName(u"BitBtn1"_s);
    backButton = new QPushButton(u"返回"_s, this);
    backButton->setObjectName(u"BitBtn3"_s);
    // These two buttons stay hidden but connected, so a click on them still runs save or print.
    saveButton = new QPushButton(this);
    saveButton->setObjectName(u"shen"_s);
    saveButton->hide();
    printButton = new QPushButton(this);
    printButton->setObjectName(u"dayin"_s);
    printButton->hide();
    for (QPushButton *b : {previewButton, confirmButton, backButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    setEscapeButton(backButton);
    onEnter(paidEdit, [this] { confirmButton->click(); });
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmButton, &QPushButton::clicked, this, [this] { guarded([this] { confirm(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { guarded([this] { preview(); }); });
    connect(paidInFullButton, &QToolButton::clicked, this, [this] { guarded([this] { payInFull(); }); });
    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(paidEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { paidChanged(); }); });
    // This is connected before dueEdit is filled, so setting the due below fires it, followed by
    // paidChanged for the "0". For example, with a due of 25.5, the change then reads "-25.5" in
    // red.
    connect(dueEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { dueChanged(); }); });

    const SalesBill::Totals &t = m_bill.totals();
    billPointsEdit->setText(t.points.toString());
    // The member's points after checkout are the stored points plus this bill's points.
    pointsEdit->setText((m_bill.member().points + t.points).toString());
    dueEdit->setText(t.amount.format1());
    paidEdit->setText(u"0"_s);
}

void CheckoutDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // The print box is ticked again on every show, whatever it was left at.
    printCheck->setChecked(true);
    paidEdit->setFocus();
    paidEdit->selectAll();
}

bool CheckoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == paidEdit && event->type() == QEvent::FocusOut)
        guarded([this] { paidLeft(); });
    // The base filter still gets the event, so focus handling is unchanged.
    return Form::eventFilter(watched, event);
}

void CheckoutDialog::showChange(const QString &text)
{
    changeEdit->setText(text);
    bool ok = false;
    const Decimal d = Decimal::parse(text, &ok);
    // Only a parsed negative value is shown in red (the customer owes); "-" and any positive value
    // use the default style.
    changeEdit->setStyleSheet(ok && d.isNegative() ? u"color: red"_s : QString());
}

void CheckoutDialog::paidChanged()
{
    const QString t = paidEdit->text();
    // Emptying the field writes "0", which re-enters this handler to compute the change; a lone
    // "-" shows a change of 0.
    if (t.isEmpty()) {
        paidEdit->setText(u"0"_s);
        return;
    }
    if (t == u"-"_s) {
        showChange(u"0"_s);
        return;
    }
    bool ok = false;
    const Decimal paid = Decimal::parse(t, &ok);
    // A half-typed value such as "." leaves the change as it was.
    if (!ok)
        return;
    try {
        showChange((paid - value(dueEdit)).format1());
    } catch (const DecimalError &) {
        showChange(u"-"_s);   // too large to show; the save refuses it
    }
}

void CheckoutDialog::dueChanged()
{
    try {
        // This recomputes from both fields. An overflow shows "-", which showChange cannot parse,
        // so it is not shown in red.
        showChange((value(paidEdit) - value(dueEdit)).toString());
    } catch (const DecimalError &) {
        showChange(u"-"_s);
    }
}

// Leaving the field turns "-" or empty text into "0" and rewrites any parsed value with one
// decimal.
void CheckoutDialog::paidLeft()
{
    const QString t = paidEdit->text();
    if (t == u"-"_s || t.isEmpty()) {
        paidEdit->setText(u"0"_s);
        return;
    }
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    if (ok)
        paidEdit->setText(d.format1());
}

void CheckoutDialog::payInFull()
{
    // setText already recomputes the change through paidChanged; the explicit "0" then replaces
    // that formatted result.
    paidEdit->setText(dueEdit->text());
    showChange(u"0"_s);
}


SalesPrint::Bill CheckoutDialog::printValues() const
{
    SalesPrint::Bill b;
    b.dh = m_bill.number();
    b.rq = m_bill.date();
    b.hybm = m_bill.member().card;
    b.hymc = m_bill.member().name;
    b.dj = m_bill.member().level;
    b.dhdz = m_bill.member().contact;
    b.jsr = m_bill.salesperson();
    b.bz = m_bill.remark();
    b.e1 = m_bill.totals().quantity.toString();
    b.e2 = m_bill.totals().amount.toString();
    b.yse = value(dueEdit);
    b.zhifu = value(paidEdit);
    // The change is recomputed from the two fields rather than read from changeEdit, which can
    // hold "-" after an overflow.
    b.zhaoling = b.zhifu - b.yse;
    b.bcjf = billPointsEdit->text();
    b.zjf = pointsEdit->text();
    b.operatorName = Session::current().operatorName();
    b.printedAt = QDateTime::currentDateTime();
    return b;
}

void CheckoutDialog::preview() { SalesPrintouts::previewBill(printValues(), &m_bill.lines()); }

void CheckoutDialog::print() { SalesPrintouts::printAtCheckout(printValues(), &m_bill.lines()); }

void CheckoutDialog::save()
{
    // The goods of the bill's last line: the stock view shows them once posted.
    Dataset &lines = m_bill.lines();
    // The refresh comes first so that the record count, and with it the last row, reflect the
    // saved lines.
    lines.refreshIfOutdated();
    std::optional<StockRules::GoodsKey> last;
    if (lines.recordCount() > 0) {
        const int r = lines.recordCount() - 1;
        last = StockRules::GoodsKey{Dataset::toText(lines.valueAt(r, lines.fieldIndex(u"txm"_s))),
                                    Dataset::toText(lines.valueAt(r, lines.fieldIndex(u"ppgg"_s))),
                                    Dataset::toText(lines.valueAt(r, lines.fieldIndex(u"dw"_s)))};
    }
    // m_settled is set only once checkout returns; if checkout throws, the dialog stays unsettled.
    m_bill.checkout(value(dueEdit), value(paidEdit), QDate::currentDate());
    m_settled = true;
    if (last)
        PostedStock::show(*last);
}

// Runs on the confirm button and on Enter in the paid field. Each refusal returns with the dialog
// open, and only the offline and online success paths accept.
void CheckoutDialog::confirm()
{
    // 1. What was typed, normalised; text that is not a number goes no further.
    QString t = paidEdit->text();
    if (t == u"-"_s)
        paidEdit->setText(u"0"_s);
    t = paidEdit->text();
    if (!Decimal::isNumber(t)) {
        Msg::warning(Decimal::isOutOfRange(t) ? Decimal::rangeMessage() : u"“%1”不是有效的数字！"_s.arg(t));
        paidEdit->setFocus();
        return;
    }
    // Text with more than two decimals is rewritten through round1Even with one decimal, while
    // text such as "12.34" keeps its two decimals.
    const int dot = t.indexOf(u'.');
    if (dot >= 0 && t.size() - dot - 1 > 2)
        paidEdit->setText(Decimal::fromString(t).round1Even().toFixed(1));
    const Decimal due = value(dueEdit);
    const Decimal paid = Decimal::fromString(paidEdit->text());
    // The change (and a debt) is paid minus due: it must be a value we can hold.
    try {
        (void)(paid - due);
    } catch (const DecimalError &) {
        Msg::warning(u"顾客支付过大，超出允许的范围，请重新输入！"_s);
        paidEdit->setFocus();
        paidEdit->selectAll();
        return;
    }

    // 2 - 4. The checks and questions, in this order.
    if (due.isZero() && !paid.isZero()) {
        Msg::info(u"总金额为零，顾客支付只可为零！"_s);
        return;
    }
    if (due > Decimal()) {
        if (paid.isNegative()) {
            Msg::info(u"收款单据，顾客支付不可为负数！"_s);
            return;
        }
        // Answering no goes on with the underpayment recorded as the customer's debt, while
        // overpaying needs no question because the excess is change.
        if (paid < due && Msg::ask(u"收款单据，顾客支付＜应收金额，是否重新支付？\n\n"
                                   u"　　［是］：重新填写支付\n\n　　［否］：计入顾客欠款"_s)) {
            paidEdit->setFocus();
            return;
        }
    }
    if (due.isNegative()) {
        if (paid > Decimal()) {
            Msg::info(u"退款单据，顾客支付不可为正数！"_s);
            return;
        }
        if (paid > due && Msg::ask(u"退款单据，顾客支付＞应收金额，是否重新支付？\n\n"
                                   u"　　［是］：重新填写支付\n\n　　［否］：计入本店欠款"_s)) {
            paidEdit->setFocus();
            return;
        }
    }

    // A debt is posted on the server's live figures: offline it waits.
    if (m_bill.offline() && SalesBill::receivable(due, paid) && ServerWait::refused()) {
        paidEdit->setFocus();
        return;
    }
    // The offline path has no DbError handling of its own; any exception from saveOffline
    // propagates.
    if (m_bill.offline()) {
        saveOffline(due, paid);
        accept();
        return;
    }

    try {
        // 5. Printing comes first: a printer that fails leaves the bill unsaved.
        if (printCheck->isChecked())
            print();
        // 6, 7. The bill saved audited and posted, all or nothing.
        save();
    } catch (const DbError &e) {
        CounterLink *link = CounterLink::instance();
        // Only a lost connection on a counter with a CounterLink is handled; every other database
        // error propagates unchanged.
        if (!link || !e.isConnectionLost())
            throw;
        // The counter goes on from its copy with the bill's lines; this checkout is undone.
        link->connectionLost();
        Msg::warning(u"与数据库服务器的连接已断开，本单没有保存。收银台已转为离线销售，请再结帐一次。"_s);
        reject();
        return;
    }
    // The drawer opens for the cash once the sale is saved.
    SalesPrintouts::openDrawer(paid);
    // 8.
    accept();
}

// Offline the journal holds the bill before its receipt prints: a printer that fails then
// leaves it saved (and the failure told).
void CheckoutDialog::saveOffline(const Decimal &due, const Decimal &paid)
{
    // The journal entry comes before printing so that a print failure still leaves the bill
    // settled. The Drop guard drops the saved lines whenever this method exits, including by
    // exception, and swallows its own errors. Printing swaps the global DM1 for the bill's copy
    // while printing and restores it on exit. Because locals are destroyed in reverse order, DM1
    // is back before the lines are dropped.
    m_bill.checkoutOffline(due, paid, QDate::currentDate());
    m_settled = true;
    struct Drop {
        BillUnderEdit &bill;
        ~Drop()
        {
            try {
                bill.dropSavedLines();
            } catch (...) {
                // What stays on the copy goes with the next bill started there.
            }
        }
    } drop{m_bill};
    // The printouts read the shop's receipt texts and printing settings from the program's
    // module: while the server is away, the copy's.
    struct Printing {
        DataModule *was = DM1;
        explicit Printing(DataModule &copy) { DM1 = &copy; }
        ~Printing() { DM1 = was; }
    } printing(m_bill.data());
    if (printCheck->isChecked())
        print();
    SalesPrintouts::openDrawer(paid);
}
