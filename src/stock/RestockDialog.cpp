/*
 * Builds the restock form from the stock view's current row: code, name, unit and stock shown
 * read-only, the purchase price kept in a hidden edit, the quantity the only number typed.
 * recompute keeps the hidden amount at price times quantity as the quantity changes. save checks
 * the supplier, the goods and a non-zero quantity, then posts once through StockPostings::restock
 * with the session's operator as handler and closes. The supplier comes from SupplierPicker, by
 * the button, a double-click or Enter on an empty supplier.
 */
#include "RestockDialog.h"
#include "StockViewWindow.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/SupplierPicker.h"
#include "stock/logic/StockPostings.h"
#include "ui/DatePair.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

RestockDialog::RestockDialog(StockViewWindow *view) : EntryDialog(view, u"TFxgkcfx3"_s)
{
    setWindowTitle(u"补货"_s);
    saveButton->setText(u"确定"_s);
    closeButton->setText(u"取消"_s);
    QGridLayout *g = fields();
    auto *dateLabel = new QLabel(u"日期"_s, this);
    dateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    dateLabel->setBuddy(dateEdit);
    g->addWidget(dateLabel, 0, 0, Qt::AlignRight);
    g->addWidget(dateEdit, 0, 1);
    ghs = addEdit(u"厂商"_s, u"ghs"_s, 1);
    pickSupplierButton = new QToolButton(this);
    pickSupplierButton->setObjectName(u"SpeedButton1"_s);
    pickSupplierButton->setText(u"…"_s);
    pickSupplierButton->setToolTip(u"选择厂商"_s);
    pickSupplierButton->setFocusPolicy(Qt::NoFocus);
    g->addWidget(pickSupplierButton, 1, 2);
    txm = addEdit(u"编码"_s, u"txm"_s, 2);
    ppgg = addEdit(u"商品名称"_s, u"ppgg"_s, 3);
    dw = addEdit(u"单位"_s, u"dw"_s, 4);
    kcsl = addEdit(u"当前库存"_s, u"kcsl"_s, 5);
    cgsl = addNumber(u"补货数量"_s, u"cgsl"_s, false, 6);
    // The price and amount edits are created outside addEdit, take no grid row and stay hidden;
    // they only feed recompute and save.
    cgjg = new QLineEdit(this);
    cgjg->setObjectName(u"cgjg"_s);
    cgjg->hide();
    cgje = new QLineEdit(this);
    cgje->setObjectName(u"cgje"_s);
    cgje->hide();
    for (QLineEdit *e : {ghs, txm, ppgg, dw, kcsl})
        makeReadOnly(e);

    // Filled from the stock view's current row; the supplier starts empty.
    Dataset *kc = DM1->stockView;
    // With the view closed or empty, m_goods stays 0 and the goods fields empty, so save later
    // refuses with 商品不可为空.
    if (kc->isOpen() && !kc->isEmpty()) {
        m_goods = kc->currentRowid();
        txm->setText(kc->text(u"txm"_s));
        ppgg->setText(kc->text(u"ppgg"_s));
        dw->setText(kc->text(u"dw"_s));
        kcsl->setText(kc->text(u"kcsl"_s));
        // The price comes from the view row's jj and cannot be changed in this dialog.
        cgjg->setText(kc->text(u"jj"_s));
    }
    cgsl->setText(u"0"_s);
    cgje->setText(u"0"_s);
    // An empty jj becomes 0 so the price always parses; with it the amount is 0 whatever the
    // quantity.
    if (cgjg->text().isEmpty())
        cgjg->setText(u"0"_s);

    connect(pickSupplierButton, &QToolButton::clicked, this, [this] { guarded([this] { pickSupplier(); }); });
    onDoubleClick(ghs, [this] { pickSupplier(); });
    onEnter(dateEdit, [this] { focusNextChild(); });
    // Enter on an empty supplier opens the picker, on a filled one it moves to the quantity; Enter
    // on the read-only goods fields also goes to the quantity.
    onEnter(ghs, [this] { ghs->text().trimmed().isEmpty() ? pickSupplier() : cgsl->setFocus(); });
    for (QLineEdit *e : {txm, ppgg, dw, kcsl})
        onEnter(e, [this] { cgsl->setFocus(); });
    // Enter on the quantity saves, the dialog's last step.
    onEnter(cgsl, [this] { saveButton->click(); });
    connect(cgsl, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(cgjg, &QLineEdit::textChanged, this, [this] { recompute(); });
}

void RestockDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Only a show the application makes, as on opening, moves focus to the supplier; a spontaneous
    // show from the window system keeps the current focus.
    if (!e->spontaneous())
        ghs->setFocus();
}

void RestockDialog::pickSupplier()
{
    SupplierPicker picker(this);
    connect(&picker, &SupplierPicker::picked, ghs, &QLineEdit::setText);
    Modal::run(&picker);
}

void RestockDialog::recompute()
{
    bool okQ = false, okP = false;
    // An empty quantity counts as 0 while the price must parse; price 2.5 and quantity 4 give an
    // amount of 10, and a text that does not parse, such as a lone minus, gives 0.
    const Decimal q = Decimal::parse(cgsl->text().trimmed().isEmpty() ? u"0"_s : cgsl->text().trimmed(), &okQ);
    const Decimal p = Decimal::parse(cgjg->text().trimmed(), &okP);
    // The product can throw beyond Decimal's range; the amount then shows 0.
    try {
        cgje->setText(okQ && okP ? (p * q).format2() : u"0"_s);
    } catch (...) {
        cgje->setText(u"0"_s);
    }
}

void RestockDialog::save()
{
    // The numbers are checked and rounded before the other checks, so the quantity read below is
    // the rounded one.
    if (!checkNumbers())
        return;
    roundNumbers();
    if (ghs->text().trimmed().isEmpty()) {
        Msg::info(u"厂商不可为空！"_s);
        ghs->setFocus();
        return;
    }
    // Both a goods name and a goods row are needed; m_goods is 0 when the view held no row.
    if (ppgg->text().trimmed().isEmpty() || m_goods == 0) {
        Msg::info(u"商品不可为空！"_s);
        txm->setFocus();
        return;
    }
    // Only zero is refused here; the sign of the quantity is not checked.
    const Decimal quantity = Decimal::fromString(cgsl->text());
    if (quantity.isZero()) {
        Msg::info(u"补货数量不可为0！"_s);
        cgsl->setFocus();
        return;
    }
    // The handler is the session's operator rather than a typed name, the price is the hidden jj,
    // and the amount edit is not passed.
    StockPostings::restock(*DM1, m_goods,
                           {.rq = dateEdit->date(),
                            .ghs = ghs->text().trimmed(),
                            .jsr = Session::current().operatorName(),
                            .jg = Decimal::fromString(cgjg->text()),
                            .sl = quantity});
    // The dialog closes after a single restock.
    accept();
}
