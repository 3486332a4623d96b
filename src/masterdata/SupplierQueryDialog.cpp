#include "SupplierQueryDialog.h"
#include "SupplierListWindow.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include <QPushButton>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

SupplierQueryDialog::SupplierQueryDialog(QWidget *parent) : QueryDialog(parent, u"TFcxghs1"_s)
{
    Edit1 = addEdit(u"名称"_s, u"Edit1"_s);
    Edit2 = addEdit(u"联系人"_s, u"Edit2"_s);
    Edit3 = addEdit(u"联系方式"_s, u"Edit3"_s);
    Edit4 = addEdit(u"联系地址"_s, u"Edit4"_s);
    onEnter(Edit4, [this] { BitBtn1->click(); });
}

void SupplierQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {Edit1, Edit2, Edit3, Edit4})
        ed->clear();
    Edit1->setFocus();
}

Query SupplierQueryDialog::statement() const
{
    Conditions c;
    c.like(u"mc"_s, Edit1->text())
        .likeIfAny(u"lxr"_s, Edit2->text())
        .likeIfAny(u"lxdh"_s, Edit3->text())
        .likeIfAny(u"lxdz"_s, Edit4->text());
    return c.query({u"SELECT * FROM ghs"_s}, {u"order by id"_s});
}

void SupplierQueryDialog::query()
{
    const Query lines = statement();
    if (supplierListWindow)
        supplierListWindow->requery(lines);
    else
        DM1->suppliers->reopen(lines);
    accept();
}
