#include "Ucxghs1.h"
#include "Ughs1.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "ui/Conditions.h"
#include <QPushButton>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TFcxghs1::TFcxghs1(QWidget *parent) : QueryDialog(parent, u"TFcxghs1"_s)
{
    Edit1 = addEdit(u"名称"_s, u"Edit1"_s);
    Edit2 = addEdit(u"联系人"_s, u"Edit2"_s);
    Edit3 = addEdit(u"联系方式"_s, u"Edit3"_s);
    Edit4 = addEdit(u"联系地址"_s, u"Edit4"_s);
    onEnter(Edit4, [this] { BitBtn1->click(); });
}

void TFcxghs1::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : {Edit1, Edit2, Edit3, Edit4})
        ed->clear();
    Edit1->setFocus();
}

QStringList TFcxghs1::statement() const
{
    Conditions c;
    c.like(u"mc"_s, Edit1->text())
        .likeIfAny(u"lxr"_s, Edit2->text())
        .likeIfAny(u"lxdh"_s, Edit3->text())
        .likeIfAny(u"lxdz"_s, Edit4->text());
    return QStringList{u"SELECT * FROM ghs"_s} + c.lines() + QStringList{u"order by id"_s};
}

void TFcxghs1::query()
{
    const QStringList lines = statement();
    if (Fghs1)
        Fghs1->requery(lines);
    else
        DM1->AQghs1->reopen(lines);
    accept();
}
