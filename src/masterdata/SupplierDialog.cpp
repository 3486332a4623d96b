/*
 * Builds the supplier entry dialog on EntryDialog. Nine edits are bound through fieldMap to the
 * ghs columns, and saving goes into the suppliers dataset with the name checked as non-empty and
 * unique in ghs. addSuppliers runs it modally in add mode. clearForNext empties every edit for the
 * next supplier, and both it and each non-spontaneous show put focus on the name.
 */
#include "SupplierDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QPushButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

using namespace Qt::StringLiterals;

SupplierDialog::SupplierDialog(QWidget *parent) : EntryDialog(parent, u"TFtjghs1"_s)
{
    nameEdit = addEdit(u"名称"_s, u"Edit1"_s);
    // The star goes in column 2 of row 0, beside the name edit, and marks the one required field.
    fields()->addWidget(new QLabel(u"＊"_s, this), 0, 2);
    contactEdit = addEdit(u"联系人"_s, u"Edit2"_s);
    phoneEdit = addEdit(u"联系方式"_s, u"Edit3"_s);
    addressEdit = addEdit(u"联系地址"_s, u"Edit4"_s);
    faxEdit = addEdit(u"传真号码"_s, u"Edit5"_s);
    postcodeEdit = addEdit(u"邮政编码"_s, u"Edit6"_s);
    // Only digits get through. The pattern uses *, so an empty postcode is still accepted.
    postcodeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), postcodeEdit));
    bankEdit = addEdit(u"开户银行"_s, u"Edit7"_s);
    accountEdit = addEdit(u"银行帐号"_s, u"Edit8"_s);
    remarkEdit = addEdit(u"备注说明"_s, u"Edit9"_s);
    remarkEdit->setMinimumWidth(260);
    // rowCount() is one past the last edit here, so the note sits under the remark edit.
    fields()->addWidget(new QLabel(u"带＊为必填项"_s, this), fields()->rowCount(), 1);
    // Enter in the last edit saves, just as clicking the save button does.
    onEnter(remarkEdit, [this] { saveButton->click(); });
    fieldMap()
        .text(u"mc"_s, nameEdit)
        .text(u"lxr"_s, contactEdit)
        .text(u"lxdh"_s, phoneEdit)
        .text(u"lxdz"_s, addressEdit)
        .text(u"lxcz"_s, faxEdit)
        .text(u"yb"_s, postcodeEdit)
        .text(u"yhmc"_s, bankEdit)
        .text(u"yhzh"_s, accountEdit)
        .text(u"bz"_s, remarkEdit);
    // Saving writes into DM1->suppliers and refuses, with these messages, an empty name or a name
    // that matches an existing mc in ghs.
    saving()
        .into(DM1->suppliers)
        .require(nameEdit, u"名称不可为空！"_s)
        .unique(u"ghs"_s, {{u"mc"_s, nameEdit}}, u"厂商不可重复！"_s);
}

void SupplierDialog::addSuppliers(QWidget *parent)
{
    SupplierDialog dlg(parent);
    dlg.setWindowTitle(u"新增厂商资料"_s);
    dlg.setMode(EntryDialog::Mode::Add);
    Modal::run(&dlg);
}

void SupplierDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        nameEdit->setFocus();
}

void SupplierDialog::clearForNext()
{
    // edits() lists all nine edits. A new field must be added there too, or it keeps its text for
    // the next supplier.
    for (QLineEdit *ed : edits())
        ed->clear();
    nameEdit->setFocus();
}
