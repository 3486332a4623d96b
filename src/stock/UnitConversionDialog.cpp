/*
 * Builds the form that converts stock of one goods row into another goods key in a different unit.
 * The constructor copies the stock view's current row into read-only fields and keeps its rowid.
 * The target comes from a typed code, looked up on each change, or from the goods picker, and base
 * × quantity is shown live as the total. Save checks the entries, posts through
 * StockPostings::convert, reopens the stock view on the target key and re-sums the window. The
 * hidden label sao holds a flag that pickGoods and lookUp share.
 */
#include "UnitConversionDialog.h"
#include "StockViewWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "masterdata/GoodsPicker.h"
#include "stock/logic/StockPostings.h"
#include "ui/ControlsOff.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Adds a bold heading that spans all three grid columns of its row; parent owns the label.
QLabel *group(QWidget *parent, QGridLayout *g, int row, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g->addWidget(l, row, 0, 1, 3);
    return l;
}
} // namespace

UnitConversionDialog::UnitConversionDialog(StockViewWindow *view) : EntryDialog(view, u"TFxgkcfx2"_s), m_view(view)
{
    setWindowTitle(u"同一商品不同单位换算"_s);
    closeButton->setText(u"取消"_s);
    QGridLayout *g = fields();
    group(this, g, 0, u"当前商品"_s);
    codeEdit = addEdit(u"编码"_s, u"Edit1"_s, 1);
    goodsNameEdit = addEdit(u"商品名称"_s, u"Edit2"_s, 2);
    unitEdit = addEdit(u"计量单位"_s, u"Edit3"_s, 3);
    stockEdit = addEdit(u"库存数量"_s, u"Edit4"_s, 4);
    group(this, g, 5, u"换算商品"_s);
    targetCodeEdit = addEdit(u"编码"_s, u"Edit5"_s, 6);
    pickTargetButton = new QToolButton(this);
    pickTargetButton->setObjectName(u"SpeedButton1"_s);
    pickTargetButton->setText(u"…"_s);
    pickTargetButton->setToolTip(u"选择商品"_s);
    pickTargetButton->setFocusPolicy(Qt::NoFocus);
    g->addWidget(pickTargetButton, 6, 2);
    targetNameEdit = addEdit(u"商品名称"_s, u"Edit6"_s, 7);
    targetUnitEdit = addEdit(u"计量单位"_s, u"Edit7"_s, 8);
    baseEdit = addNumber(u"换算基数"_s, u"Edit8"_s, false, 9);
    quantityEdit = addNumber(u"换算数量"_s, u"Edit9"_s, false, 10);
    resultEdit = addEdit(u"完成总量"_s, u"Edit10"_s, 11);
    resultEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The source side and the computed total are display only; the user types just the target
    // code, base and quantity.
    for (QLineEdit *e : {codeEdit, goodsNameEdit, unitEdit, stockEdit, targetNameEdit, targetUnitEdit, resultEdit})
        makeReadOnly(e);
    // Never shown: lookUp tests its text, and only "sao" lets a typed code be looked up; pickGoods
    // switches it while the picker is open.
    sao = new QLabel(u"sao"_s, this);
    sao->setObjectName(u"sao"_s);
    sao->hide();

    // The source is whichever row the stock view stands on when the dialog is built; with the view
    // closed or empty, m_source stays 0 and the source fields stay blank.
    Dataset *kc = DM1->stockView;
    if (kc->isOpen() && !kc->isEmpty()) {
        m_source = kc->currentRowid();
        codeEdit->setText(kc->text(u"txm"_s));
        goodsNameEdit->setText(kc->text(u"ppgg"_s));
        unitEdit->setText(kc->text(u"dw"_s));
        stockEdit->setText(kc->text(u"kcsl"_s));
    }
    // These are set before the textChanged connections below, so no recompute runs here.
    for (QLineEdit *e : {baseEdit, quantityEdit, resultEdit})
        e->setText(u"0"_s);

    connect(pickTargetButton, &QToolButton::clicked, this, [this] { guarded([this] { pickGoods(); }); });
    onDoubleClick(targetCodeEdit, [this] { pickGoods(); });
    for (QLineEdit *e : {codeEdit, goodsNameEdit, unitEdit, stockEdit})
        onEnter(e, [this] { targetCodeEdit->setFocus(); });
    // Enter on the target code opens the picker while no goods has been found for it, and
    // otherwise moves on to the base.
    onEnter(targetCodeEdit, [this] { targetNameEdit->text().trimmed().isEmpty() ? pickGoods() : baseEdit->setFocus(); });
    for (QLineEdit *e : {targetNameEdit, targetUnitEdit})
        onEnter(e, [this] { baseEdit->setFocus(); });
    onEnter(baseEdit, [this] { quantityEdit->setFocus(); });
    for (QLineEdit *e : {quantityEdit, resultEdit})
        onEnter(e, [this] { saveButton->click(); });
    connect(targetCodeEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { lookUp(); }); });
    connect(baseEdit, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(quantityEdit, &QLineEdit::textChanged, this, [this] { recompute(); });
}

void UnitConversionDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Only a show the program triggers moves focus to the target code; a spontaneous one from the
    // window system leaves focus alone.
    if (!e->spontaneous())
        targetCodeEdit->setFocus();
}

void UnitConversionDialog::pickGoods()
{
    // While the flag is not "sao", the code the picked signal writes fires lookUp but it returns
    // at once, so the picked name and unit are not overwritten.
    sao->setText(u"xuan"_s);
    GoodsPicker picker(this);
    picker.setColumnVisible(5, false);
    picker.setColumnVisible(6, false);
    picker.setColumnVisible(7, true);
    connect(&picker, &GoodsPicker::picked, this, [this](const PickedGoods &goods) {
        targetCodeEdit->setText(goods.code);
        targetNameEdit->setText(goods.name);
        targetUnitEdit->setText(goods.unit);
    });
    Modal::run(&picker);
    // Back to looking typed codes up however the picker closed.
    sao->setText(u"sao"_s);
}

void UnitConversionDialog::lookUp()
{
    if (sao->text() != u"sao"_s)
        return;
    // A code with no goods clears both fields, which save's empty-name check then refuses.
    if (const auto sp = Lookup::goods(DM1->connection, targetCodeEdit->text())) {
        targetNameEdit->setText(sp->ppgg);
        targetUnitEdit->setText(sp->dw);
    } else {
        targetNameEdit->clear();
        targetUnitEdit->clear();
    }
}

void UnitConversionDialog::recompute()
{
    bool okB = false, okQ = false;
    // Empty text counts as 0, and text that fails to parse or a product that throws shows 0. Base
    // 12 and quantity 2 show 24 as format2 renders it.
    const Decimal b = Decimal::parse(baseEdit->text().trimmed().isEmpty() ? u"0"_s : baseEdit->text().trimmed(), &okB);
    const Decimal q = Decimal::parse(quantityEdit->text().trimmed().isEmpty() ? u"0"_s : quantityEdit->text().trimmed(), &okQ);
    try {
        resultEdit->setText(okB && okQ ? (b * q).format2() : u"0"_s);
    } catch (...) {
        resultEdit->setText(u"0"_s);
    }
}

void UnitConversionDialog::save()
{
    if (!checkNumbers())
        return;
    roundNumbers();
    const Decimal base = Decimal::fromString(baseEdit->text());
    const Decimal quantity = Decimal::fromString(quantityEdit->text());
    // The total as the rounded base and quantity make it; beyond the range: refused here.
    resultEdit->setText((base * quantity).format2());
    if (targetNameEdit->text().trimmed().isEmpty()) {
        Msg::info(u"换算商品不可为空！"_s);
        targetCodeEdit->setFocus();
        return;
    }
    // Units are compared trimmed, so a conversion within one unit is refused even when the codes
    // differ.
    if (unitEdit->text().trimmed() == targetUnitEdit->text().trimmed()) {
        Msg::info(u"计量单位相同，不可转换！"_s);
        unitEdit->setFocus();
        return;
    }
    if (base.isZero()) {
        Msg::info(u"换算基数不可为0！"_s);
        baseEdit->setFocus();
        return;
    }
    if (quantity.isZero()) {
        Msg::info(u"换算数量不可为0！"_s);
        quantityEdit->setFocus();
        return;
    }
    {
        ControlsOff off(DM1->stockView);
        const StockRules::GoodsKey target{targetCodeEdit->text().trimmed(), targetNameEdit->text().trimmed(), targetUnitEdit->text().trimmed()};
        // The source loses quantity at its own cost, and the target gains the rounded total; a
        // target key with no goods row gets one at cost 0.
        StockPostings::convert(*DM1, {.source = m_source,
                                      .quantity = quantity,
                                      .target = target,
                                      .targetQuantity = Decimal::fromString(resultEdit->text())});
        // The stock view shows the goods the stock went into.
        DM1->stockView->reopen(Query({u"SELECT * FROM sp"_s, u"where txm=?"_s, u"and ppgg=?"_s, u"and dw=?"_s},
                                     {target.txm, target.ppgg, target.dw}));
        m_view->sumRows();
    }
    accept();
}
