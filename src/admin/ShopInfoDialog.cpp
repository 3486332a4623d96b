/*
 * Edits the shop information in DM1->shopInfo through a FieldMap. The twelve line edits map to
 * their columns as typed, the two check boxes to 1/0 columns, and the five radio buttons to the
 * text column dy through the value list in modes. FormShow reloads the data and fills every box
 * from the first row. save checks the two required names, then edits, writes and posts that row
 * and accepts. The labelled edits sit in a grid two pairs wide, with the footer lines below and
 * the printer box and its side note underneath.
 */
#include "ShopInfoDialog.h"
#include "AdminUi.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ShopInfoDialog::ShopInfoDialog(QWidget *parent) : Form(parent, u"Fdanwei1"_s)
{
    setWindowTitle(u"填写店铺信息"_s);
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    shopNameEdit = Build::labelledEdit(grid, 0, 0, u"店铺名称"_s, u"Edit1"_s);
    printTitleEdit = Build::labelledEdit(grid, 0, 2, u"打印抬头"_s, u"Edit2"_s);
    contactEdit = Build::labelledEdit(grid, 1, 0, u"负责人"_s, u"Edit3"_s);
    phoneEdit = Build::labelledEdit(grid, 1, 2, u"电话"_s, u"Edit4"_s);
    faxEdit = Build::labelledEdit(grid, 2, 0, u"传真"_s, u"Edit5"_s);
    addressEdit = Build::labelledEdit(grid, 2, 2, u"地址"_s, u"Edit6"_s);
    note1Edit = Build::labelledEdit(grid, 3, 0, u"备注1"_s, u"Edit7"_s);
    note2Edit = Build::labelledEdit(grid, 3, 2, u"备注2"_s, u"Edit8"_s);
    grid->addWidget(Build::label(this, u"Label2"_s, u"销售单据脚注（上下2行）"_s), 4, 0, 1, 2);
    grid->addWidget(Build::label(this, u"Label3"_s, u"销售小票脚注（上下2行）"_s), 4, 2, 1, 2);
    billFooter1Edit = Build::edit(this, u"Edit9"_s);
    billFooter2Edit = Build::edit(this, u"Edit10"_s);
    receiptFooter1Edit = Build::edit(this, u"Edit11"_s);
    receiptFooter2Edit = Build::edit(this, u"Edit12"_s);
    grid->addWidget(billFooter1Edit, 5, 0, 1, 2);
    grid->addWidget(receiptFooter1Edit, 5, 2, 1, 2);
    grid->addWidget(billFooter2Edit, 6, 0, 1, 2);
    grid->addWidget(receiptFooter2Edit, 6, 2, 1, 2);

    printerBox = new QGroupBox(u"打印机设置"_s, this);
    printerBox->setObjectName(u"GroupBox1"_s);
    auto *radios = new QVBoxLayout(printerBox);
    // Every radio is a child of printerBox, so as auto-exclusive siblings only one of the five can
    // be checked.
    auto radio = [this, radios](const QString &name, const QString &caption) {
        auto *rb = new QRadioButton(caption, printerBox);
        rb->setObjectName(name);
        radios->addWidget(rb);
        return rb;
    };
    parallelReceiptRadio = radio(u"RB1"_s, u"并口打印小票（不需安装打印驱动）"_s);
    usbReceipt1Radio = radio(u"RB4"_s, u"USB口打印小票1（需要安装打印驱动）"_s);
    usbReceipt2Radio = radio(u"RB5"_s, u"USB口打印小票2（需要安装打印驱动）"_s);
    billRadio = radio(u"RB2"_s, u"打印销售单据（普通针式打印机）"_s);
    noPrintRadio = radio(u"RB3"_s, u"暂时不打印（电脑上没有打印机）"_s);
    // The note is not inside the box; it sits beside it, aligned to the bottom edge.
    serialPrinterNote = Build::label(this, u"Label1"_s, u"（串口小票打印机，选择USB口打印小票）"_s);
    // The receipt printer's cutter and the drawer on it.
    auto check = [this, radios](const QString &name, const QString &caption) {
        auto *cb = new QCheckBox(caption, printerBox);
        cb->setObjectName(name);
        radios->addWidget(cb);
        return cb;
    };
    cutPaperCheck = check(u"CheckBox1"_s, u"打印后切纸"_s);
    openDrawerCheck = check(u"CheckBox2"_s, u"现金收款后开钱箱"_s);

    saveButton = AdminUi::button(this, u"BitBtn1"_s, u"保存"_s);
    closeButton = AdminUi::button(this, u"BitBtn2"_s, u"关闭"_s);
    auto *printRow = new QHBoxLayout;
    printRow->addWidget(printerBox, 1);
    printRow->addWidget(serialPrinterNote, 0, Qt::AlignBottom);
    auto *buttons = AdminUi::buttonRow({saveButton, closeButton});
    v->addLayout(printRow);
    v->addLayout(buttons);
    resize(552, 473);

    // Enter moves through the boxes in this order (each footer's first line, then its second).
    QWidget *order[] = {shopNameEdit, printTitleEdit, contactEdit, phoneEdit, faxEdit, addressEdit, note1Edit, note2Edit, billFooter1Edit, receiptFooter1Edit, billFooter2Edit, receiptFooter2Edit,
                        parallelReceiptRadio, cutPaperCheck, openDrawerCheck, saveButton, closeButton};
    // Each step links one widget to the next; only the first radio button is in the chain.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(closeButton);

    const QList<QPair<QLineEdit *, QString>> boxes = {
        {shopNameEdit, u"mczc"_s}, {printTitleEdit, u"mcdy"_s}, {contactEdit, u"lxr"_s},    {phoneEdit, u"dh"_s},
        {faxEdit, u"cz"_s},   {addressEdit, u"dz"_s},   {note1Edit, u"bz1"_s},    {note2Edit, u"bz2"_s},
        {billFooter1Edit, u"dybz1"_s}, {billFooter2Edit, u"dybz2"_s}, {receiptFooter1Edit, u"dybz3"_s}, {receiptFooter2Edit, u"dybz4"_s}};
    // Each box is read and written as typed (FieldMap::AsTyped).
    for (const auto &[box, column] : boxes)
        m_map.text(column, box, FieldMap::AsTyped);
    // There are only two boxes, so the column is picked by which one cb is.
    for (QCheckBox *cb : {cutPaperCheck, openDrawerCheck})
        m_map.custom(
            cb == cutPaperCheck ? u"qiezhi"_s : u"qianxiang"_s,
            [cb](const QString &v) { cb->setChecked(v == u"1"_s); },
            [cb]() -> std::optional<QVariant> { return qint64(cb->isChecked() ? 1 : 0); });
    // The print mode: an unknown value shows "不打印"; nothing checked saves it too.
    m_map.custom(
        u"dy"_s,
        [this](const QString &dy) {
            // Checked first, so a dy that matches no mode leaves "不打印" selected.
            noPrintRadio->setChecked(true);
            for (const auto &[rb, value] : modes())
                if (value == dy)
                    rb->setChecked(true);
        },
        [this]() -> std::optional<QVariant> {
            QString dy = u"不打印"_s;
            // With exclusive radios at most one is checked, so the loop yields that button's
            // value.
            for (const auto &[rb, value] : modes())
                if (rb->isChecked())
                    dy = value;
            return dy;
        });
}

QList<QPair<QRadioButton *, QString>> ShopInfoDialog::modes() const
{
    // The stored texts of dy. Reading and writing both go through this list, so changing a text
    // here changes which stored values are recognised.
    return {{parallelReceiptRadio, u"并口小票"_s}, {usbReceipt1Radio, u"USB口小票1"_s}, {usbReceipt2Radio, u"USB口小票2"_s},
            {billRadio, u"普通单据"_s}, {noPrintRadio, u"不打印"_s}};
}

void ShopInfoDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    guarded([this] { FormShow(); });
}

void ShopInfoDialog::FormShow()
{
    Dataset *d = DM1->shopInfo;
    if (d->isOpen())
        d->refresh();   // what is stored now, not what was read at start
    else
        d->open();
    // The dialog works on the first row; m_map.fill sets every mapped box from it.
    d->first();
    m_map.fill(*d);
    shopNameEdit->setFocus();
}

void ShopInfoDialog::save()
{
    // Both names are checked after trimming, though they are saved as typed.
    if (shopNameEdit->text().trimmed().isEmpty()) {
        Msg::info(u"店铺名称不可为空！"_s);
        shopNameEdit->setFocus();
        return;
    }
    if (printTitleEdit->text().trimmed().isEmpty()) {
        Msg::info(u"打印抬头不可为空！"_s);
        printTitleEdit->setFocus();
        return;
    }
    Dataset *d = DM1->shopInfo;
    if (!d->isOpen())
        d->open();
    // edit works on the current row, the one FormShow moved to with first().
    d->edit();
    m_map.write(*d);
    // The row is posted before accept closes the dialog, and closing then emits closed through
    // done.
    d->post();
    accept();
}

void ShopInfoDialog::done(int r)
{
    Form::done(r);
    emit closed();
}
