#include "RepaymentQueryDialog.h"
#include "data/Sql.h"
#include "ui/Conditions.h"
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

RepaymentQueryDialog::RepaymentQueryDialog(DocumentList *list, DebtParty party)
    : DocumentListQuery(list, u"TFcxfkfx1"_s, u"审核"_s, {u"全部"_s, u"未审核"_s, u"已审核"_s}), m_party(party)
{
    // The hidden label keeps the table name it always showed; nothing reads it back.
    modeLabel->setText(party == DebtParty::Supplier ? u"fkfx"_s : u"skfx"_s);
    partyEdit = addEdit(u"往来单位"_s, u"Edit1"_s);
    employeeEdit = addEdit(u"员工"_s, u"Edit2"_s);
    finish(partyEdit, partyEdit, employeeEdit);
    setFixedSize(sizeHint().expandedTo(QSize(482, 183)));
}

Query RepaymentQueryDialog::conditions() const
{
    const QString like = Sql::contains(partyEdit->text());
    Conditions c;
    // The card-or-name match is one condition: the others narrow both of its halves.
    if (m_party == DebtParty::Supplier)
        c.raw(Sql::like(u"ghs"_s), {like});
    else
        c.raw(u'(' + Sql::like(u"hybm"_s) + u" or "_s + Sql::like(u"hymc"_s) + u')', {like, like});
    c.like(u"jsr"_s, employeeEdit->text());
    auditLine(c);
    dateLine(c);
    return c.query({});
}
