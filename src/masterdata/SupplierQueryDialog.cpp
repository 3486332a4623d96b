/*
 * Builds a supplier query from four edits and applies it to the open supplier list, or to the
 * suppliers dataset when no list is open. Each show the program makes clears the edits and focuses
 * the name. Enter in the address edit runs the query.
 */
#include "SupplierQueryDialog.h"
#include "SupplierListWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include <QPushButton>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

SupplierQueryDialog::SupplierQueryDialog(QWidget *parent) : QueryDialog(parent, u"TFcxghs1"_s)
{
    nameEdit = addEdit(u"名称"_s, u"Edit1"_s);
    contactEdit = addEdit(u"联系人"_s, u"Edit2"_s);
    phoneEdit = addEdit(u"联系方式"_s, u"Edit3"_s);
    addressEdit = addEdit(u"联系地址"_s, u"Edit4"_s);
    onEnter(addressEdit, [this] { queryButton->click(); });
}

void SupplierQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // Spontaneous shows, which come from the window system, keep the typed conditions.
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {nameEdit, contactEdit, phoneEdit, addressEdit})
        ed->clear();
    nameEdit->setFocus();
}

Query SupplierQueryDialog::statement() const
{
    Conditions c;
    // The name always goes in through like(), while contact, phone and address go through
    // likeIfAny(). Rows come in id order.
    c.like(u"mc"_s, nameEdit->text())
        .likeIfAny(u"lxr"_s, contactEdit->text())
        .likeIfAny(u"lxdh"_s, phoneEdit->text())
        .likeIfAny(u"lxdz"_s, addressEdit->text());
    return c.query({u"SELECT * FROM ghs"_s}, {u"order by id"_s});
}

void SupplierQueryDialog::query()
{
    const Query lines = statement();
    // supplierListWindow is null once the list is destroyed, and then DM1->suppliers itself is
    // reopened with the query.
    if (supplierListWindow)
        supplierListWindow->requery(lines);
    else
        DM1->suppliers->reopen(lines);
    accept();
}
