/*
 * Edits either the quantity or the price of the bill's current line, recomputing the amount as
 * quantity times price while the user types. The caller loads the line through fill, and the edit
 * named by the Change mode takes focus when the dialog shows. Save checks both texts, works out
 * the amount, rounds the three fields to two places and passes them to
 * BillUnderEdit::changeCurrentLine. The dialog accepts only when that call succeeds, so a closed
 * dialog with Accepted means the line was changed. Every refusal keeps the dialog open with focus
 * on a field.
 */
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
    // Only text with more than two digits after the dot is rewritten: "1.235" has dot 1 and size
    // 5, so 5-1-1 = 3 > 2. "1.2" and "12" are left as typed.
    const QString t = e->text();
    const int dot = t.indexOf(u'.');
    if (dot >= 0 && t.size() - dot - 1 > 2)
        e->setText(Decimal::fromString(t).format2());
}
} // namespace

BillLineDialog::BillLineDialog(QWidget *parent, BillUnderEdit &bill, Change change)
    : Form(parent, u"TFxgxsmx1"_s), m_bill(bill), m_change(change)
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
    // Written for whoever looks the dialog's mode up by its object name; nothing here reads it.
    auto *modeFlag = new QLabel(change == Change::Quantity ? u"xgsl"_s : u"xgjg"_s, panel);
    modeFlag->setObjectName(u"ST1"_s);
    modeFlag->hide();
    codeEdit = Build::labelledEdit(grid, 0, 0, u"编　　码"_s, u"txm"_s);
    goodsNameEdit = Build::labelledEdit(grid, 1, 0, u"商品名称"_s, u"ppgg"_s);
    priceEdit = Build::labelledEdit(grid, 2, 0, u"销售单价"_s, u"jg"_s);
    quantityEdit = Build::labelledEdit(grid, 3, 0, u"销售数量"_s, u"sl"_s);
    amountEdit = Build::labelledEdit(grid, 4, 0, u"销售金额"_s, u"je"_s);
    // The amount is only ever computed, so the read-only fields also never take focus; only price
    // and quantity can be reached.
    for (QLineEdit *e : {codeEdit, goodsNameEdit, amountEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    returnHintLabel = new QLabel(u"数量＜0：退货"_s, panel);
    returnHintLabel->setObjectName(u"StaticText8"_s);
    grid->addWidget(returnHintLabel, 5, 1);
    NumberEdit::attach(quantityEdit, true);
    NumberEdit::attach(priceEdit, false);

    auto *buttons = new QHBoxLayout;
    saveButton = new QPushButton(u"保存"_s, panel);
    saveButton->setObjectName(u"BitBtn1"_s);
    backButton = new QPushButton(u"返回"_s, panel);
    backButton->setObjectName(u"BitBtn2"_s);
    for (QPushButton *b : {saveButton, backButton}) {
        // With no auto-default button, Enter in an edit does not press one implicitly; Enter is
        // routed to save through onEnter below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 6, 0, 1, 2);

    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(quantityEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { quantityChanged(); }); });
    connect(priceEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { priceChanged(); }); });
    // Enter in either editable field runs the same path as the save button.
    onEnter(quantityEdit, [this] { saveButton->click(); });
    onEnter(priceEdit, [this] { saveButton->click(); });
}

// The caller passes ready-made texts. Signals are blocked while price and quantity are set so
// their handlers do not run on a half-filled line: setting the price first would otherwise compute
// an amount from the new price and the old quantity, and the amount given here would be replaced.
void BillLineDialog::fill(const QString &code, const QString &name, const QString &quantity, const QString &price,
                     const QString &amount)
{
    codeEdit->setText(code);
    goodsNameEdit->setText(name);
    priceEdit->blockSignals(true);
    quantityEdit->blockSignals(true);
    priceEdit->setText(price);
    quantityEdit->setText(quantity);
    priceEdit->blockSignals(false);
    quantityEdit->blockSignals(false);
    amountEdit->setText(amount);
}

QLineEdit *BillLineDialog::changedEdit() const { return m_change == Change::Quantity ? quantityEdit : priceEdit; }

// Select-all makes the first keystroke replace the value being changed.
void BillLineDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    QLineEdit *first = changedEdit();
    first->setFocus();
    first->selectAll();
}

void BillLineDialog::keyPressEvent(QKeyEvent *e)
{
    // Esc saves what was typed, then closes (also when the save refused).
    if (e->key() == Qt::Key_Escape) {
        saveButton->click();
        // A successful save has already accepted and hidden the dialog, so back is clicked only
        // when the save refused and the dialog is still shown.
        if (isVisible())
            backButton->click();
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

// Emptying the field writes "0", which fires textChanged again, and that nested call computes the
// amount. A lone "-" (a negative quantity being started) shows an amount of 0.
void BillLineDialog::quantityChanged()
{
    if (quantityEdit->text().isEmpty()) {
        quantityEdit->setText(u"0"_s);
        return;
    }
    if (quantityEdit->text() == u"-"_s) {
        amountEdit->setText(u"0"_s);
        return;
    }
    showAmount();
}

// The empty case writes "0" and recomputes through the re-entered handler; unlike quantity, there
// is no "-" case.
void BillLineDialog::priceChanged()
{
    if (priceEdit->text().isEmpty()) {
        priceEdit->setText(u"0"_s);
        return;
    }
    showAmount();
}

// The amount as quantity times price; half-typed text ("." alone) leaves it as it was.
void BillLineDialog::showAmount()
{
    bool okS = false, okP = false;
    const Decimal q = Decimal::parse(quantityEdit->text(), &okS);
    const Decimal p = Decimal::parse(priceEdit->text(), &okP);
    if (!okS || !okP)
        return;
    try {
        // lineAmount throws DecimalError when the product overflows, so the amount field shows "-"
        // instead of a number.
        amountEdit->setText(SalesBill::lineAmount(q, p).format2());
    } catch (const DecimalError &) {
        amountEdit->setText(u"-"_s);   // too large to show; the save refuses it
    }
}

void BillLineDialog::save()
{
    // A lone "-" counts as zero before the number check, so it is not refused as non-numeric.
    if (quantityEdit->text() == u"-"_s)
        quantityEdit->setText(u"0"_s);
    // Text that is not a number (pasted, "1.2.3") is refused before anything is written.
    for (QLineEdit *e : {quantityEdit, priceEdit}) {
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
        // The amount comes from the unrounded texts here, and an overflow refuses the save before
        // any field is changed.
        amount = SalesBill::lineAmount(Decimal::fromString(quantityEdit->text()), Decimal::fromString(priceEdit->text()));
    } catch (const DecimalError &) {
        refuseTooLarge();
        return;
    }
    amountEdit->setText(amount.format2());
    // Rounding the quantity or price with setText fires their textChanged handlers, which
    // recompute the amount from the rounded values; the amount finally saved therefore follows the
    // rounded inputs whenever either needed rounding.
    roundTwo(quantityEdit);
    roundTwo(priceEdit);
    roundTwo(amountEdit);
    const Decimal q = Decimal::fromString(quantityEdit->text());
    // A zero quantity is refused only in quantity mode; changing the price of a line whose
    // quantity is zero goes through.
    if (m_change == Change::Quantity && q.isZero()) {
        Msg::info(u"数量不可为0！"_s);
        quantityEdit->setFocus();
        return;
    }
    try {
        // The bill's totals can overflow even when the line amount fits; that also throws
        // DecimalError, and the bill is left for changeCurrentLine to keep as it was.
        m_bill.changeCurrentLine(q, Decimal::fromString(priceEdit->text()), Decimal::fromString(amountEdit->text()));
    } catch (const DecimalError &) {
        refuseTooLarge();
        return;
    }
    accept();
}

// Focus goes back to the edit being changed, whichever of the two values made the amount too
// large.
void BillLineDialog::refuseTooLarge()
{
    Msg::warning(u"数量或单价过大，金额超出允许的范围，请重新输入！"_s);
    QLineEdit *typed = changedEdit();
    typed->setFocus();
    typed->selectAll();
}
