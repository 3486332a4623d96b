#include "SupplierDialog.h"
#include "data/dataset/Dataset.h"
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
    Edit1 = addEdit(u"名称"_s, u"Edit1"_s);
    fields()->addWidget(new QLabel(u"＊"_s, this), 0, 2);
    Edit2 = addEdit(u"联系人"_s, u"Edit2"_s);
    Edit3 = addEdit(u"联系方式"_s, u"Edit3"_s);
    Edit4 = addEdit(u"联系地址"_s, u"Edit4"_s);
    Edit5 = addEdit(u"传真号码"_s, u"Edit5"_s);
    Edit6 = addEdit(u"邮政编码"_s, u"Edit6"_s);
    Edit6->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), Edit6));
    Edit7 = addEdit(u"开户银行"_s, u"Edit7"_s);
    Edit8 = addEdit(u"银行帐号"_s, u"Edit8"_s);
    Edit9 = addEdit(u"备注说明"_s, u"Edit9"_s);
    Edit9->setMinimumWidth(260);
    fields()->addWidget(new QLabel(u"带＊为必填项"_s, this), fields()->rowCount(), 1);
    onEnter(Edit9, [this] { BitBtn1->click(); });
    fieldMap()
        .text(u"mc"_s, Edit1)
        .text(u"lxr"_s, Edit2)
        .text(u"lxdh"_s, Edit3)
        .text(u"lxdz"_s, Edit4)
        .text(u"lxcz"_s, Edit5)
        .text(u"yb"_s, Edit6)
        .text(u"yhmc"_s, Edit7)
        .text(u"yhzh"_s, Edit8)
        .text(u"bz"_s, Edit9);
    saving()
        .into(DM1->suppliers)
        .require(Edit1, u"名称不可为空！"_s)
        .unique(u"ghs"_s, {{u"mc"_s, Edit1}}, u"厂商不可重复！"_s);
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
        Edit1->setFocus();
}

void SupplierDialog::clearForNext()
{
    for (QLineEdit *ed : edits())
        ed->clear();
    Edit1->setFocus();
}
