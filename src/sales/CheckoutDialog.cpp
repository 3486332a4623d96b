#include "CheckoutDialog.h"
#include "PostedStock.h"
#include "admin/logic/Session.h"
#include "data/dataset/Dataset.h"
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
    row(0, StaticText1, u"StaticText1"_s, u"本次积分"_s, bcjf, u"bcjf"_s, true, {});
    row(1, StaticText5, u"StaticText5"_s, u"累计积分"_s, zjf, u"zjf"_s, true, {});
    row(2, StaticText2, u"StaticText2"_s, u"应收金额"_s, yse, u"yse"_s, true, u"应收金额＜0：表示应退款"_s);
    row(3, StaticText3, u"StaticText3"_s, u"顾客支付"_s, zhifu, u"zhifu"_s, false, u"正负方向必须跟应收金额一致"_s);
    row(4, StaticText4, u"StaticText4"_s, u"本店找零"_s, zhaoling, u"zhaoling"_s, true, u"找零＜0：顾客欠款"_s);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"付清"_s);
    SpeedButton1->setFont(labelFont);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(SpeedButton1, 3, 2);
    NumberEdit::attach(zhifu, true);
    zhifu->installEventFilter(this);

    CheckBox1 = new QCheckBox(u"收款后立即打印"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    outer->addWidget(CheckBox1);
    auto *buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(u"预览大单241"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setToolTip(u"只可预览单据241mm"_s);
    BitBtn1 = new QPushButton(u"确定收款"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn3 = new QPushButton(u"返回"_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    shen = new QPushButton(this);
    shen->setObjectName(u"shen"_s);
    shen->hide();
    dayin = new QPushButton(this);
    dayin->setObjectName(u"dayin"_s);
    dayin->hide();
    for (QPushButton *b : {BitBtn2, BitBtn1, BitBtn3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    setEscapeButton(BitBtn3);
    onEnter(zhifu, [this] { BitBtn1->click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn2Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(shen, &QPushButton::clicked, this, [this] { guarded([this] { shenClick(); }); });
    connect(dayin, &QPushButton::clicked, this, [this] { guarded([this] { dayinClick(); }); });
    connect(zhifu, &QLineEdit::textChanged, this, [this] { guarded([this] { zhifuChange(); }); });
    connect(yse, &QLineEdit::textChanged, this, [this] { guarded([this] { yseChange(); }); });

    const SalesBill::Totals &t = m_bill.totals();
    bcjf->setText(t.points.toString());
    zjf->setText((m_bill.member().points + t.points).toString());
    yse->setText(t.amount.format1());
    zhifu->setText(u"0"_s);
}

void CheckoutDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    CheckBox1->setChecked(true);
    zhifu->setFocus();
    zhifu->selectAll();
}

bool CheckoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == zhifu && event->type() == QEvent::FocusOut)
        guarded([this] { zhifuExit(); });
    return Form::eventFilter(watched, event);
}

void CheckoutDialog::showChange(const QString &text)
{
    zhaoling->setText(text);
    bool ok = false;
    const Decimal d = Decimal::parse(text, &ok);
    zhaoling->setStyleSheet(ok && d.isNegative() ? u"color: red"_s : QString());
}

void CheckoutDialog::zhifuChange()
{
    const QString t = zhifu->text();
    if (t.isEmpty()) {
        zhifu->setText(u"0"_s);
        return;
    }
    if (t == u"-"_s) {
        showChange(u"0"_s);
        return;
    }
    bool ok = false;
    const Decimal paid = Decimal::parse(t, &ok);
    if (!ok)
        return;
    try {
        showChange((paid - value(yse)).format1());
    } catch (const DecimalError &) {
        showChange(u"-"_s);   // too large to show; the save refuses it
    }
}

void CheckoutDialog::yseChange()
{
    try {
        showChange((value(zhifu) - value(yse)).toString());
    } catch (const DecimalError &) {
        showChange(u"-"_s);
    }
}

void CheckoutDialog::zhifuExit()
{
    const QString t = zhifu->text();
    if (t == u"-"_s || t.isEmpty()) {
        zhifu->setText(u"0"_s);
        return;
    }
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    if (ok)
        zhifu->setText(d.format1());
}

void CheckoutDialog::SpeedButton1Click()
{
    zhifu->setText(yse->text());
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
    b.yse = value(yse);
    b.zhifu = value(zhifu);
    b.zhaoling = b.zhifu - b.yse;
    b.bcjf = bcjf->text();
    b.zjf = zjf->text();
    b.operatorName = Session::current().operatorName();
    b.printedAt = QDateTime::currentDateTime();
    return b;
}

void CheckoutDialog::BitBtn2Click() { SalesPrintouts::previewBill(printValues(), &m_bill.lines()); }

void CheckoutDialog::dayinClick() { SalesPrintouts::printAtCheckout(printValues(), &m_bill.lines()); }

void CheckoutDialog::shenClick()
{
    // The goods of the bill's last line: the stock view shows them once posted.
    Dataset &lines = m_bill.lines();
    lines.refreshIfOutdated();
    std::optional<StockRules::GoodsKey> last;
    if (lines.recordCount() > 0) {
        const int r = lines.recordCount() - 1;
        last = StockRules::GoodsKey{Dataset::toText(lines.valueAt(r, lines.fieldIndex(u"txm"_s))),
                                    Dataset::toText(lines.valueAt(r, lines.fieldIndex(u"ppgg"_s))),
                                    Dataset::toText(lines.valueAt(r, lines.fieldIndex(u"dw"_s)))};
    }
    m_bill.checkout(value(yse), value(zhifu), QDate::currentDate());
    m_settled = true;
    if (last)
        PostedStock::show(*last);
}

void CheckoutDialog::BitBtn1Click()
{
    // 1. What was typed, normalised; text that is not a number goes no further.
    QString t = zhifu->text();
    if (t == u"-"_s)
        zhifu->setText(u"0"_s);
    t = zhifu->text();
    if (!Decimal::isNumber(t)) {
        Msg::warning(Decimal::isOutOfRange(t) ? Decimal::rangeMessage() : u"“%1”不是有效的数字！"_s.arg(t));
        zhifu->setFocus();
        return;
    }
    const int dot = t.indexOf(u'.');
    if (dot >= 0 && t.size() - dot - 1 > 2)
        zhifu->setText(Decimal::fromString(t).round1Even().toFixed(1));
    const Decimal due = value(yse);
    const Decimal paid = Decimal::fromString(zhifu->text());
    // The change (and a debt) is paid minus due: it must be a value we can hold.
    try {
        (void)(paid - due);
    } catch (const DecimalError &) {
        Msg::warning(u"顾客支付过大，超出允许的范围，请重新输入！"_s);
        zhifu->setFocus();
        zhifu->selectAll();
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
        if (paid < due && Msg::ask(u"收款单据，顾客支付＜应收金额，是否重新支付？\n\n"
                                   u"　　［是］：重新填写支付\n\n　　［否］：计入顾客欠款"_s)) {
            zhifu->setFocus();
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
            zhifu->setFocus();
            return;
        }
    }

    // 5. Printing comes first: a printer that fails leaves the bill unsaved.
    if (CheckBox1->isChecked())
        dayinClick();
    // 6, 7. The bill saved audited and posted, all or nothing.
    shenClick();
    // The drawer opens for the cash once the sale is saved.
    SalesPrintouts::openDrawer(paid);
    // 8.
    accept();
}
