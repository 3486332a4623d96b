/*
 * An entry form for a gift in zp: name, code, unit, stock, unit cost and points. The unit can only
 * come from UnitList, through the "…" button, a double-click, or Enter on an empty unit. Saving
 * requires a name and a non-zero stock. It rejects a duplicate name, code and unit combination,
 * sets je to stock times unit cost, and then refreshes the gift list's totals if that list is
 * open.
 */
#include "GiftDialog.h"
#include "CodeField.h"
#include "UnitList.h"
#include "GiftListWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "util/Decimal.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

GiftDialog::GiftDialog(QWidget *parent) : EntryDialog(parent, u"TFtjzp1"_s)
{
    nameEdit = addEdit(u"赠品名称"_s, u"Edit1"_s);
    codeEdit = addEdit(u"赠品编码"_s, u"Edit2"_s);
    unitEdit = addEdit(u"计量单位"_s, u"Edit3"_s);
    stockEdit = addNumber(u"库存数量"_s, u"Edit4"_s);
    unitCostEdit = addNumber(u"库存单价"_s, u"Edit5"_s);
    pointsEdit = addNumber(u"所需积分"_s, u"Edit6"_s);
    for (QLineEdit *e : {nameEdit, codeEdit, unitEdit, stockEdit, unitCostEdit, pointsEdit})
        e->setMinimumWidth(200);
    // Read-only, so the unit is only ever a value chosen from the unit list.
    makeReadOnly(unitEdit);
    pickUnitButton = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择计量单位"_s);
    // The button sits in the third column beside the unit edit.
    fields()->addWidget(pickUnitButton, 2, 2);

    CodeField::keepNone(codeEdit);
    connect(pickUnitButton, &QToolButton::clicked, this, [this] { guarded([this] { pickUnit(); }); });
    onDoubleClick(unitEdit, [this] { pickUnit(); });
    // Enter on an empty unit opens the picker; once a unit is set, Enter moves on to stock.
    onEnter(unitEdit, [this] {
        if (unitEdit->text().isEmpty())
            pickUnit();
        else
            stockEdit->setFocus();
    });
    onEnter(pointsEdit, [this] { saveButton->click(); });
    fieldMap()
        .text(u"ppgg"_s, nameEdit)
        .text(u"txm"_s, codeEdit)
        .text(u"dw"_s, unitEdit)
        .number(u"sl"_s, stockEdit)
        .number(u"jg"_s, unitCostEdit)
        .number(u"jfjs"_s, pointsEdit);
    saving()
        .into(DM1->gifts)
        .require(nameEdit, u"品名规格型号不可为空！"_s)
        .check([this] {
            // A stock that parses as zero, such as "0.00", stops the save and puts focus back on
            // stock.
            if (!Decimal::fromString(stockEdit->text()).isZero())
                return true;
            Msg::info(u"数量不可为0！"_s);
            stockEdit->setFocus();
            return false;
        })
        .unique(u"zp"_s, {{u"ppgg"_s, nameEdit}, {u"txm"_s, codeEdit}, {u"dw"_s, unitEdit}}, u"商品不可重复！"_s, codeEdit)
        .extra([this](Dataset &row, bool) {
            const Decimal sl = Decimal::fromString(stockEdit->text());
            // je is stock times unit cost, rounded to two places: 4 × 2.345 = 9.380 is stored as
            // 9.38.
            row.setField(u"je"_s, QVariant::fromValue((sl * Decimal::fromString(unitCostEdit->text())).round2()));
        })
        .then([] {
            // The list window is only updated while it exists.
            if (giftListWindow)
                giftListWindow->showTotals();
        })
        .quietly();
}

void GiftDialog::addGifts(QWidget *parent)
{
    GiftDialog dlg(parent);
    dlg.setWindowTitle(u"新增赠品资料"_s);
    dlg.setMode(EntryDialog::Mode::Add);
    // A new gift starts with code 无 and the three numbers at 0.
    dlg.codeEdit->setText(CodeField::None);
    for (QLineEdit *e : {dlg.stockEdit, dlg.unitCostEdit, dlg.pointsEdit})
        e->setText(u"0"_s);
    Modal::run(&dlg);
}

void GiftDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        nameEdit->setFocus();
}

void GiftDialog::pickUnit()
{
    UnitList list(this);
    // The unit picked in the list is written into the unit edit.
    connect(&list, &LookupList::picked, unitEdit, &QLineEdit::setText);
    Modal::run(&list);
}

void GiftDialog::clearForNext()
{
    // Name, unit and the numbers keep their values, so similar gifts can be entered one after
    // another.
    codeEdit->clear();   // shows "无" again
    nameEdit->setFocus();
}
