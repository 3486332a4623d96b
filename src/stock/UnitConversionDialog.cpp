#include "UnitConversionDialog.h"
#include "StockViewWindow.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Lookup.h"
#include "masterdata/GoodsPicker.h"
#include "stock/logic/StockPostings.h"
#include "ui/ControlsOff.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Selection.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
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
    BitBtn2->setText(u"取消"_s);
    QGridLayout *g = fields();
    group(this, g, 0, u"当前商品"_s);
    Edit1 = addEdit(u"编码"_s, u"Edit1"_s, 1);
    Edit2 = addEdit(u"商品名称"_s, u"Edit2"_s, 2);
    Edit3 = addEdit(u"计量单位"_s, u"Edit3"_s, 3);
    Edit4 = addEdit(u"库存数量"_s, u"Edit4"_s, 4);
    group(this, g, 5, u"换算商品"_s);
    Edit5 = addEdit(u"编码"_s, u"Edit5"_s, 6);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"…"_s);
    SpeedButton1->setToolTip(u"选择商品"_s);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    g->addWidget(SpeedButton1, 6, 2);
    Edit6 = addEdit(u"商品名称"_s, u"Edit6"_s, 7);
    Edit7 = addEdit(u"计量单位"_s, u"Edit7"_s, 8);
    Edit8 = addNumber(u"换算基数"_s, u"Edit8"_s, false, 9);
    Edit9 = addNumber(u"换算数量"_s, u"Edit9"_s, false, 10);
    Edit10 = addEdit(u"完成总量"_s, u"Edit10"_s, 11);
    Edit10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit6, Edit7, Edit10})
        makeReadOnly(e);
    sao = new QLabel(u"sao"_s, this);
    sao->setObjectName(u"sao"_s);
    sao->hide();

    Dataset *kc = DM1->stockView;
    if (kc->isOpen() && !kc->isEmpty()) {
        m_source = kc->currentRowid();
        Edit1->setText(kc->text(u"txm"_s));
        Edit2->setText(kc->text(u"ppgg"_s));
        Edit3->setText(kc->text(u"dw"_s));
        Edit4->setText(kc->text(u"kcsl"_s));
    }
    for (QLineEdit *e : {Edit8, Edit9, Edit10})
        e->setText(u"0"_s);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickGoods(); }); });
    onDoubleClick(Edit5, [this] { pickGoods(); });
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        onEnter(e, [this] { Edit5->setFocus(); });
    onEnter(Edit5, [this] { Edit6->text().trimmed().isEmpty() ? pickGoods() : Edit8->setFocus(); });
    for (QLineEdit *e : {Edit6, Edit7})
        onEnter(e, [this] { Edit8->setFocus(); });
    onEnter(Edit8, [this] { Edit9->setFocus(); });
    for (QLineEdit *e : {Edit9, Edit10})
        onEnter(e, [this] { BitBtn1->click(); });
    connect(Edit5, &QLineEdit::textChanged, this, [this] { guarded([this] { lookUp(); }); });
    connect(Edit8, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(Edit9, &QLineEdit::textChanged, this, [this] { recompute(); });

    Selection::setReceiver(u"xgkc2"_s, this);
}

void UnitConversionDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        Edit5->setFocus();
}

void UnitConversionDialog::pickGoods()
{
    sao->setText(u"xuan"_s);
    GoodsPicker picker(this);
    picker.setTag(u"xgkc2"_s);
    picker.setColumnVisible(5, false);
    picker.setColumnVisible(6, false);
    picker.setColumnVisible(7, true);
    Modal::run(&picker);
}

void UnitConversionDialog::lookUp()
{
    if (sao->text() != u"sao"_s)
        return;
    if (const auto sp = Lookup::goods(DM1->connection, Edit5->text())) {
        Edit6->setText(sp->ppgg);
        Edit7->setText(sp->dw);
    } else {
        Edit6->clear();
        Edit7->clear();
    }
}

void UnitConversionDialog::recompute()
{
    bool okB = false, okQ = false;
    const Decimal b = Decimal::parse(Edit8->text().trimmed().isEmpty() ? u"0"_s : Edit8->text().trimmed(), &okB);
    const Decimal q = Decimal::parse(Edit9->text().trimmed().isEmpty() ? u"0"_s : Edit9->text().trimmed(), &okQ);
    try {
        Edit10->setText(okB && okQ ? (b * q).format2() : u"0"_s);
    } catch (...) {
        Edit10->setText(u"0"_s);
    }
}

void UnitConversionDialog::save()
{
    if (!checkNumbers())
        return;
    roundNumbers();
    const Decimal base = Decimal::fromString(Edit8->text());
    const Decimal quantity = Decimal::fromString(Edit9->text());
    // The total as the rounded base and quantity make it; beyond the range: refused here.
    Edit10->setText((base * quantity).format2());
    if (Edit6->text().trimmed().isEmpty()) {
        Msg::info(u"换算商品不可为空！"_s);
        Edit5->setFocus();
        return;
    }
    if (Edit3->text().trimmed() == Edit7->text().trimmed()) {
        Msg::info(u"计量单位相同，不可转换！"_s);
        Edit3->setFocus();
        return;
    }
    if (base.isZero()) {
        Msg::info(u"换算基数不可为0！"_s);
        Edit8->setFocus();
        return;
    }
    if (quantity.isZero()) {
        Msg::info(u"换算数量不可为0！"_s);
        Edit9->setFocus();
        return;
    }
    {
        ControlsOff off(DM1->stockView);
        const StockRules::GoodsKey target{Edit5->text().trimmed(), Edit6->text().trimmed(), Edit7->text().trimmed()};
        StockPostings::convert(*DM1, {.source = m_source,
                                      .quantity = quantity,
                                      .target = target,
                                      .targetQuantity = Decimal::fromString(Edit10->text())});
        // The stock view shows the goods the stock went into.
        DM1->stockView->reopen(Query({u"SELECT * FROM sp"_s, u"where txm=?"_s, u"and ppgg=?"_s, u"and dw=?"_s},
                                     {target.txm, target.ppgg, target.dw}));
        m_view->sumRows();
    }
    accept();
}
