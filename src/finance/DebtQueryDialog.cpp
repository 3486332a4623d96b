#include "DebtQueryDialog.h"
#include "data/Sql.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

DebtQueryDialog::DebtQueryDialog(QWidget *parent, const QString &target, Run run)
    : QueryDialog(parent, u"TFcxyffx1"_s), m_run(std::move(run))
{
    ST1->setText(target);
    Edit1 = addEdit(u"往来单位"_s, u"Edit1"_s);
    onEnter(Edit1, [this] { BitBtn1->click(); });
    setFixedSize(sizeHint().expandedTo(QSize(482, 133)));
}

void DebtQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    Edit1->clear();
    Edit1->setFocus();
}

Query DebtQueryDialog::conditions() const
{
    const QString like = Sql::contains(Edit1->text());
    if (ST1->text() == u"yffx"_s)
        return Query({u"where "_s + Sql::like(u"ghs"_s)}, {like});
    return Query({u"where "_s + Sql::like(u"hybm"_s), u"or "_s + Sql::like(u"hymc"_s)}, {like, like});
}

void DebtQueryDialog::query()
{
    m_run(conditions());
    accept();
}
