/*
 * A QueryDialog with one counterparty edit whose text becomes like-conditions for the list's
 * party. query() hands the conditions to the run callback and closes the dialog. Each
 * non-spontaneous show clears and focuses the edit.
 */
#include "DebtQueryDialog.h"
#include "data/Sql.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

DebtQueryDialog::DebtQueryDialog(QWidget *parent, DebtParty party, Run run)
    : QueryDialog(parent, u"TFcxyffx1"_s), m_party(party), m_run(std::move(run))
{
    // The hidden label keeps the table name it always showed; nothing reads it back.
    modeLabel->setText(party == DebtParty::Supplier ? u"yffx"_s : u"ysfx"_s);
    partyEdit = addEdit(u"往来单位"_s, u"Edit1"_s);
    onEnter(partyEdit, [this] { queryButton->click(); });
    setFixedSize(sizeHint().expandedTo(QSize(482, 133)));
}

void DebtQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    partyEdit->clear();
    partyEdit->setFocus();
}

Query DebtQueryDialog::conditions() const
{
    // One contains-pattern fills every placeholder. Suppliers match ghs, and members match hybm or
    // hymc, so the member query passes the pattern twice.
    const QString like = Sql::contains(partyEdit->text());
    if (m_party == DebtParty::Supplier)
        return Query({u"where "_s + Sql::like(u"ghs"_s)}, {like});
    return Query({u"where "_s + Sql::like(u"hybm"_s), u"or "_s + Sql::like(u"hymc"_s)}, {like, like});
}

void DebtQueryDialog::query()
{
    m_run(conditions());
    accept();
}
