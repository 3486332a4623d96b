#include "GiftDialog.h"
#include "CodeField.h"
#include "UnitList.h"
#include "GiftListWindow.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Selection.h"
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
    Edit1 = addEdit(u"赠品名称"_s, u"Edit1"_s);
    Edit2 = addEdit(u"赠品编码"_s, u"Edit2"_s);
    Edit3 = addEdit(u"计量单位"_s, u"Edit3"_s);
    Edit4 = addNumber(u"库存数量"_s, u"Edit4"_s);
    Edit5 = addNumber(u"库存单价"_s, u"Edit5"_s);
    Edit6 = addNumber(u"所需积分"_s, u"Edit6"_s);
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->setMinimumWidth(200);
    makeReadOnly(Edit3);
    SpeedButton1 = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择计量单位"_s);
    fields()->addWidget(SpeedButton1, 2, 2);

    CodeField::keepNone(Edit2);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickUnit(); }); });
    onDoubleClick(Edit3, [this] { pickUnit(); });
    onEnter(Edit3, [this] {
        if (Edit3->text().isEmpty())
            pickUnit();
        else
            Edit4->setFocus();
    });
    onEnter(Edit6, [this] { BitBtn1->click(); });
    fieldMap()
        .text(u"ppgg"_s, Edit1)
        .text(u"txm"_s, Edit2)
        .text(u"dw"_s, Edit3)
        .number(u"sl"_s, Edit4)
        .number(u"jg"_s, Edit5)
        .number(u"jfjs"_s, Edit6);
    saving()
        .into(DM1->gifts)
        .require(Edit1, u"品名规格型号不可为空！"_s)
        .check([this] {
            if (!Decimal::fromString(Edit4->text()).isZero())
                return true;
            Msg::info(u"数量不可为0！"_s);
            Edit4->setFocus();
            return false;
        })
        .unique(u"zp"_s, {{u"ppgg"_s, Edit1}, {u"txm"_s, Edit2}, {u"dw"_s, Edit3}}, u"商品不可重复！"_s, Edit2)
        .extra([this](Dataset &row, bool) {
            const Decimal sl = Decimal::fromString(Edit4->text());
            row.setField(u"je"_s, QVariant::fromValue((sl * Decimal::fromString(Edit5->text())).round2()));
        })
        .then([] {
            if (giftListWindow)
                giftListWindow->showTotals();
        })
        .quietly();
    // The unit list writes into this dialog while it is open.
    Selection::setReceiver(u"tjzp"_s, this);
}

void GiftDialog::addGifts(QWidget *parent)
{
    GiftDialog dlg(parent);
    dlg.setWindowTitle(u"新增赠品资料"_s);
    dlg.setMode(EntryDialog::Mode::Add);
    dlg.Edit2->setText(CodeField::None);
    for (QLineEdit *e : {dlg.Edit4, dlg.Edit5, dlg.Edit6})
        e->setText(u"0"_s);
    Modal::run(&dlg);
}

void GiftDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        Edit1->setFocus();
}

void GiftDialog::pickUnit()
{
    UnitList list(this);
    list.xzbj->setText(u"tjzp"_s);
    Modal::run(&list);
}

void GiftDialog::clearForNext()
{
    Edit2->clear();   // shows "无" again
    Edit1->setFocus();
}
