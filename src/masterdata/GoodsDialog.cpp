#include "GoodsDialog.h"
#include "CodeField.h"
#include "GoodsPicture.h"
#include "UnitList.h"
#include "CategoryList.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Selection.h"
#include "util/Decimal.h"
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

GoodsDialog::GoodsDialog(QWidget *parent) : EntryDialog(parent, u"TFtjsp1"_s)
{
    Edit1 = addEdit(u"类别"_s, u"Edit1"_s);
    Edit2 = addEdit(u"商品名称"_s, u"Edit2"_s);
    Edit3 = addEdit(u"商品编码"_s, u"Edit3"_s);
    Edit4 = addEdit(u"计量单位"_s, u"Edit4"_s);
    Edit5 = addNumber(u"采购单价"_s, u"Edit5"_s);
    Edit6 = addNumber(u"销售单价"_s, u"Edit6"_s);
    Edit7 = addNumber(u"数量提成"_s, u"Edit7"_s);
    Edit8 = addNumber(u"金额提成"_s, u"Edit8"_s);
    Edit9 = addNumber(u"库存数量"_s, u"Edit9"_s);
    Edit10 = addNumber(u"库存单价"_s, u"Edit10"_s);
    Edit11 = addNumber(u"积分基数"_s, u"Edit11"_s);
    Edit12 = addEdit(u"商品描述"_s, u"Edit12"_s);
    Edit13 = addEdit(u"备注图片"_s, u"Edit13"_s);
    for (QLineEdit *e : edits())
        e->setMinimumWidth(200);
    makeReadOnly(Edit1);
    makeReadOnly(Edit4);

    SpeedButton1 = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择商品类别"_s);
    SpeedButton2 = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择计量单位"_s);
    SpeedButton3 = CodeField::pickButton(this, u"SpeedButton3"_s, u"选择对应图片"_s);
    fields()->addWidget(SpeedButton1, 0, 2);
    fields()->addWidget(SpeedButton2, 3, 2);
    fields()->addWidget(new QLabel(u"1元积几分，10元积1分，填写0.1"_s, this), 10, 2);
    fields()->addWidget(SpeedButton3, 12, 2);

    Image1 = new GoodsPicture(this);
    Image1->setFrameShape(QFrame::Panel);
    Image1->setFrameShadow(QFrame::Sunken);
    content()->addWidget(Image1, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickCategory(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { pickUnit(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { pickPicture(); }); });
    onDoubleClick(Edit1, [this] { pickCategory(); });
    onDoubleClick(Edit4, [this] { pickUnit(); });
    onEnter(Edit1, [this] {
        if (Edit1->text().isEmpty())
            pickCategory();
        else
            Edit2->setFocus();
    });
    onEnter(Edit4, [this] {
        if (Edit4->text().isEmpty())
            pickUnit();
        else
            Edit5->setFocus();
    });
    onEnter(Edit13, [this] { BitBtn1->click(); });
    CodeField::keepNone(Edit3);   // a goods without a code carries "无"
    connect(Edit13, &QLineEdit::textChanged, Image1, &GoodsPicture::load);

    fieldMap()
        .text(u"lb"_s, Edit1)
        .text(u"ppgg"_s, Edit2)
        .text(u"txm"_s, Edit3)
        .text(u"dw"_s, Edit4)
        .number(u"jj"_s, Edit5)
        .number(u"xj"_s, Edit6)
        .number(u"slt"_s, Edit7)
        .number(u"jet"_s, Edit8)
        .number(u"kcsl"_s, Edit9)
        .number(u"kcjg"_s, Edit10)
        .number(u"jfjs"_s, Edit11)
        .text(u"ms"_s, Edit12)
        .text(u"bz"_s, Edit13);

    saving()
        .into(DM1->goods)
        .require(Edit1, u"类别不可为空！"_s)
        .require(Edit2, u"品名规格型号不可为空！"_s)
        .require(Edit4, u"计量单位不可为空！"_s)
        .check([this] { return stockValueFits(); })
        .unique(u"sp"_s, {{u"ppgg"_s, Edit2}, {u"txm"_s, Edit3}, {u"dw"_s, Edit4}}, u"商品不可重复！"_s, Edit3)
        .extra([this](Dataset &row, bool adding) {
            row.setField(u"kcje"_s, QVariant::fromValue(m_kcje));
            if (adding)
                row.setField(u"ztbj"_s, u"打折"_s);
        });
    // The category and unit lists write into this dialog while it is open.
    Selection::setReceiver(u"tjsp"_s, this);
}

GoodsDialog *GoodsDialog::forAdd(QWidget *parent)
{
    auto *d = new GoodsDialog(parent);
    d->setWindowTitle(u"新增商品资料"_s);
    d->setMode(EntryDialog::Mode::Add);
    d->Edit3->setText(CodeField::None);
    for (QLineEdit *e : {d->Edit5, d->Edit6, d->Edit7, d->Edit8, d->Edit9, d->Edit10, d->Edit11})
        e->setText(u"0"_s);
    return d;
}

QList<QLineEdit *> GoodsDialog::edits() const
{
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13};
}

void GoodsDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    Edit1->setFocus();
}

void GoodsDialog::pickCategory()
{
    CategoryList list(this);
    Modal::run(&list);
}

void GoodsDialog::pickUnit()
{
    UnitList list(this);
    list.xzbj->setText(u"tjsp"_s);
    Modal::run(&list);
}

void GoodsDialog::pickPicture()
{
    QFileDialog dlg(this, QString(), QFileInfo(Edit13->text().trimmed()).absolutePath(),
                    u"图像文件 (*.jpg *.jpeg *.png *.bmp *.gif)"_s);
    dlg.setObjectName(u"OpenDialog1"_s);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (Modal::run(&dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        Edit13->setText(QDir::toNativeSeparators(dlg.selectedFiles().constFirst()));
}

// The opening stock's value: one beyond the amounts' range is refused before the row is touched.
bool GoodsDialog::stockValueFits()
{
    try {
        m_kcje = (Decimal::fromString(Edit9->text()) * Decimal::fromString(Edit10->text())).round2();
        return true;
    } catch (const DecimalError &) {
        Msg::warning(u"库存数量与库存单价之积超出允许的范围，请重新输入！"_s);
        Edit9->setFocus();
        Edit9->selectAll();
        return false;
    }
}

void GoodsDialog::clearForNext()
{
    Edit3->clear();   // shows "无" again
    Edit2->setFocus();
}
