#include "BillLineDialog.h"
#include "sales/logic/BillUnderEdit.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// More than two digits after the point: the value with the mask "0.00".
void roundTwo(QLineEdit *e)
{
    const QString t = e->text();
    const int dot = t.indexOf(u'.');
    if (dot >= 0 && t.size() - dot - 1 > 2)
        e->setText(Decimal::fromString(t).format2());
}
} // namespace

BillLineDialog::BillLineDialog(QWidget *parent, BillUnderEdit &bill) : Form(parent, u"TFxgxsmx1"_s), m_bill(bill)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *outer = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    panel->setPalette(pal);
    panel->setFont(Fonts::songti(17));
    outer->addWidget(panel);

    auto *grid = new QGridLayout(panel);
    ST1 = new QLabel(panel);
    ST1->setObjectName(u"ST1"_s);
    ST1->hide();
    txm = Build::labelledEdit(grid, 0, 0, u"编　　码"_s, u"txm"_s);
    ppgg = Build::labelledEdit(grid, 1, 0, u"商品名称"_s, u"ppgg"_s);
    jg = Build::labelledEdit(grid, 2, 0, u"销售单价"_s, u"jg"_s);
    sl = Build::labelledEdit(grid, 3, 0, u"销售数量"_s, u"sl"_s);
    je = Build::labelledEdit(grid, 4, 0, u"销售金额"_s, u"je"_s);
    for (QLineEdit *e : {txm, ppgg, je}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    StaticText8 = new QLabel(u"数量＜0：退货"_s, panel);
    StaticText8->setObjectName(u"StaticText8"_s);
    grid->addWidget(StaticText8, 5, 1);
    NumberEdit::attach(sl, true);
    NumberEdit::attach(jg, false);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u"保存"_s, panel);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(u"返回"_s, panel);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    for (QPushButton *b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 6, 0, 1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(sl, &QLineEdit::textChanged, this, [this] { guarded([this] { slChange(); }); });
    connect(jg, &QLineEdit::textChanged, this, [this] { guarded([this] { jgChange(); }); });
    onEnter(sl, [this] { BitBtn1->click(); });
    onEnter(jg, [this] { BitBtn1->click(); });
}

void BillLineDialog::fill(const QString &code, const QString &name, const QString &quantity, const QString &price,
                     const QString &amount)
{
    txm->setText(code);
    ppgg->setText(name);
    jg->blockSignals(true);
    sl->blockSignals(true);
    jg->setText(price);
    sl->setText(quantity);
    jg->blockSignals(false);
    sl->blockSignals(false);
    je->setText(amount);
}

void BillLineDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    QLineEdit *first = ST1->text() == u"xgsl"_s ? sl : jg;
    first->setFocus();
    first->selectAll();
}

void BillLineDialog::keyPressEvent(QKeyEvent *e)
{
    // Esc saves what was typed, then closes (also when the save refused).
    if (e->key() == Qt::Key_Escape) {
        BitBtn1->click();
        if (isVisible())
            BitBtn2->click();
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

void BillLineDialog::slChange()
{
    if (sl->text().isEmpty()) {
        sl->setText(u"0"_s);
        return;
    }
    if (sl->text() == u"-"_s) {
        je->setText(u"0"_s);
        return;
    }
    showAmount();
}

void BillLineDialog::jgChange()
{
    if (jg->text().isEmpty()) {
        jg->setText(u"0"_s);
        return;
    }
    showAmount();
}

// The amount as quantity times price; half-typed text ("." alone) leaves it as it was.
void BillLineDialog::showAmount()
{
    bool okS = false, okP = false;
    const Decimal q = Decimal::parse(sl->text(), &okS);
    const Decimal p = Decimal::parse(jg->text(), &okP);
    if (!okS || !okP)
        return;
    try {
        je->setText(SalesBill::lineAmount(q, p).format2());
    } catch (const DecimalError &) {
        je->setText(u"-"_s);   // too large to show; the save refuses it
    }
}

void BillLineDialog::BitBtn1Click()
{
    if (sl->text() == u"-"_s)
        sl->setText(u"0"_s);
    // Text that is not a number (pasted, "1.2.3") is refused before anything is written.
    for (QLineEdit *e : {sl, jg}) {
        if (!Decimal::isNumber(e->text())) {
            Msg::warning(Decimal::isOutOfRange(e->text()) ? Decimal::rangeMessage()
                                                           : u"“%1”不是有效的数字！"_s.arg(e->text()));
            e->setFocus();
            return;
        }
    }
    // The amount, and the bill's totals with it, must stay within range: refused before
    // anything is written.
    Decimal amount;
    try {
        amount = SalesBill::lineAmount(Decimal::fromString(sl->text()), Decimal::fromString(jg->text()));
    } catch (const DecimalError &) {
        refuseTooLarge();
        return;
    }
    je->setText(amount.format2());
    roundTwo(sl);
    roundTwo(jg);
    roundTwo(je);
    const Decimal q = Decimal::fromString(sl->text());
    if (ST1->text() == u"xgsl"_s && q.isZero()) {
        Msg::info(u"数量不可为0！"_s);
        sl->setFocus();
        return;
    }
    try {
        m_bill.changeCurrentLine(q, Decimal::fromString(jg->text()), Decimal::fromString(je->text()));
    } catch (const DecimalError &) {
        refuseTooLarge();
        return;
    }
    accept();
}

void BillLineDialog::refuseTooLarge()
{
    Msg::warning(u"数量或单价过大，金额超出允许的范围，请重新输入！"_s);
    QLineEdit *typed = ST1->text() == u"xgsl"_s ? sl : jg;
    typed->setFocus();
    typed->selectAll();
}
