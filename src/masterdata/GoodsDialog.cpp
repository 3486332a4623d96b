/*
 * Entry form for a goods row, saved into DM1->goods and checked for duplicates against table sp.
 * fieldMap binds each edit to its column, which both fills the dialog from a row and writes it
 * back. The saving chain holds the required fields, the stock value check, the uniqueness rule and
 * extra columns. stockValueFits computes m_kcje, and the extra step then writes it as kcje. forAdd
 * prepares the defaults for a new row. The category and unit are filled only from their pick
 * lists, and the picture path drives the GoodsPicture beside the fields.
 */
#include "GoodsDialog.h"
#include "CodeField.h"
#include "GoodsPicture.h"
#include "UnitList.h"
#include "CategoryList.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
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
    categoryEdit = addEdit(u"类别"_s, u"Edit1"_s);
    nameEdit = addEdit(u"商品名称"_s, u"Edit2"_s);
    codeEdit = addEdit(u"商品编码"_s, u"Edit3"_s);
    unitEdit = addEdit(u"计量单位"_s, u"Edit4"_s);
    purchasePriceEdit = addNumber(u"采购单价"_s, u"Edit5"_s);
    salePriceEdit = addNumber(u"销售单价"_s, u"Edit6"_s);
    quantityCommissionEdit = addNumber(u"数量提成"_s, u"Edit7"_s);
    amountCommissionEdit = addNumber(u"金额提成"_s, u"Edit8"_s);
    stockEdit = addNumber(u"库存数量"_s, u"Edit9"_s);
    unitCostEdit = addNumber(u"库存单价"_s, u"Edit10"_s);
    pointsBaseEdit = addNumber(u"积分基数"_s, u"Edit11"_s);
    descriptionEdit = addEdit(u"商品描述"_s, u"Edit12"_s);
    pictureEdit = addEdit(u"备注图片"_s, u"Edit13"_s);
    // Covers all thirteen edits that edits() returns.
    for (QLineEdit *e : edits())
        e->setMinimumWidth(200);
    // Typing can't change these two; their pick lists fill them through setText.
    makeReadOnly(categoryEdit);
    makeReadOnly(unitEdit);

    pickCategoryButton = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择商品类别"_s);
    pickUnitButton = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择计量单位"_s);
    pickPictureButton = CodeField::pickButton(this, u"SpeedButton3"_s, u"选择对应图片"_s);
    // The buttons sit in column 2 beside their fields, whose rows follow the order of the edits
    // added above: category 0, unit 3, points base 10 and picture 12.
    fields()->addWidget(pickCategoryButton, 0, 2);
    fields()->addWidget(pickUnitButton, 3, 2);
    fields()->addWidget(new QLabel(u"1元积几分，10元积1分，填写0.1"_s, this), 10, 2);
    fields()->addWidget(pickPictureButton, 12, 2);

    picture = new GoodsPicture(this);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    content()->addWidget(picture, 1);

    // Only the button slots go through guarded; the double-click and Enter handlers call the
    // pickers directly.
    connect(pickCategoryButton, &QToolButton::clicked, this, [this] { guarded([this] { pickCategory(); }); });
    connect(pickUnitButton, &QToolButton::clicked, this, [this] { guarded([this] { pickUnit(); }); });
    connect(pickPictureButton, &QToolButton::clicked, this, [this] { guarded([this] { pickPicture(); }); });
    onDoubleClick(categoryEdit, [this] { pickCategory(); });
    onDoubleClick(unitEdit, [this] { pickUnit(); });
    // Enter on an empty category opens the picker; with a category chosen, Enter moves on to the
    // name.
    onEnter(categoryEdit, [this] {
        if (categoryEdit->text().isEmpty())
            pickCategory();
        else
            nameEdit->setFocus();
    });
    // After the unit, Enter moves to the purchase price; with no unit it opens the unit list.
    onEnter(unitEdit, [this] {
        if (unitEdit->text().isEmpty())
            pickUnit();
        else
            purchasePriceEdit->setFocus();
    });
    // Enter on the last field saves.
    onEnter(pictureEdit, [this] { saveButton->click(); });
    CodeField::keepNone(codeEdit);   // a goods without a code carries "无"
    // Every text change reloads the picture, so filling from a row and picking a file both show
    // it.
    connect(pictureEdit, &QLineEdit::textChanged, picture, &GoodsPicture::load);

    // text and number tell fieldMap how to move each value between an edit and its column.
    fieldMap()
        .text(u"lb"_s, categoryEdit)
        .text(u"ppgg"_s, nameEdit)
        .text(u"txm"_s, codeEdit)
        .text(u"dw"_s, unitEdit)
        .number(u"jj"_s, purchasePriceEdit)
        .number(u"xj"_s, salePriceEdit)
        .number(u"slt"_s, quantityCommissionEdit)
        .number(u"jet"_s, amountCommissionEdit)
        .number(u"kcsl"_s, stockEdit)
        .number(u"kcjg"_s, unitCostEdit)
        .number(u"jfjs"_s, pointsBaseEdit)
        .text(u"ms"_s, descriptionEdit)
        .text(u"bz"_s, pictureEdit);

    // The check both refuses a stock value that is out of range and leaves m_kcje for the extra
    // step; the uniqueness rule covers name, code and unit together, and its message puts the
    // focus on codeEdit.
    saving()
        .into(DM1->goods)
        .require(categoryEdit, u"类别不可为空！"_s)
        .require(nameEdit, u"品名规格型号不可为空！"_s)
        .require(unitEdit, u"计量单位不可为空！"_s)
        .check([this] { return stockValueFits(); })
        .unique(u"sp"_s, {{u"ppgg"_s, nameEdit}, {u"txm"_s, codeEdit}, {u"dw"_s, unitEdit}}, u"商品不可重复！"_s, codeEdit)
        .extra([this](Dataset &row, bool adding) {
            // kcje comes from m_kcje, not from an edit. ztbj is set to "打折" only when adding, so a
            // modify keeps the flag that the goods list's popup items change.
            row.setField(u"kcje"_s, QVariant::fromValue(m_kcje));
            if (adding)
                row.setField(u"ztbj"_s, u"打折"_s);
        });
}

GoodsDialog *GoodsDialog::forAdd(QWidget *parent)
{
    auto *d = new GoodsDialog(parent);
    d->setWindowTitle(u"新增商品资料"_s);
    d->setMode(EntryDialog::Mode::Add);
    // The code starts as CodeField::None, and the seven number edits start at "0".
    d->codeEdit->setText(CodeField::None);
    for (QLineEdit *e : {d->purchasePriceEdit, d->salePriceEdit, d->quantityCommissionEdit, d->amountCommissionEdit, d->stockEdit, d->unitCostEdit, d->pointsBaseEdit})
        e->setText(u"0"_s);
    return d;
}

QList<QLineEdit *> GoodsDialog::edits() const
{
    return {categoryEdit, nameEdit, codeEdit, unitEdit, purchasePriceEdit, salePriceEdit, quantityCommissionEdit, amountCommissionEdit, stockEdit, unitCostEdit, pointsBaseEdit, descriptionEdit, pictureEdit};
}

void GoodsDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    categoryEdit->setFocus();
}

void GoodsDialog::pickCategory()
{
    CategoryList list(this);
    connect(&list, &LookupList::picked, categoryEdit, &QLineEdit::setText);
    Modal::run(&list);
}

void GoodsDialog::pickUnit()
{
    UnitList list(this);
    connect(&list, &LookupList::picked, unitEdit, &QLineEdit::setText);
    Modal::run(&list);
}

void GoodsDialog::pickPicture()
{
    QFileDialog dlg(this, QString(), QFileInfo(pictureEdit->text().trimmed()).absolutePath(),
                    u"图像文件 (*.jpg *.jpeg *.png *.bmp *.gif)"_s);
    dlg.setObjectName(u"OpenDialog1"_s);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Only an accepted dialog with a file changes the path, stored with native separators (on
    // Windows "C:/a/b.jpg" becomes "C:\a\b.jpg").
    if (Modal::run(&dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        pictureEdit->setText(QDir::toNativeSeparators(dlg.selectedFiles().constFirst()));
}

// The opening stock's value: one beyond the amounts' range is refused before the row is touched.
bool GoodsDialog::stockValueFits()
{
    try {
        // A DecimalError from parsing either text or from the product lands in the catch. The
        // product is rounded to two places, e.g. 3 × 0.333 = 0.999 becomes 1.00.
        m_kcje = (Decimal::fromString(stockEdit->text()) * Decimal::fromString(unitCostEdit->text())).round2();
        return true;
    } catch (const DecimalError &) {
        Msg::warning(u"库存数量与库存单价之积超出允许的范围，请重新输入！"_s);
        stockEdit->setFocus();
        stockEdit->selectAll();
        return false;
    }
}

void GoodsDialog::clearForNext()
{
    // After an add, only the code is cleared; the other fields keep their values for the next
    // goods.
    codeEdit->clear();   // shows "无" again
    nameEdit->setFocus();
}
