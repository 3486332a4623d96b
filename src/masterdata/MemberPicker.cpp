#include "MemberPicker.h"
#include "PartyColumns.h"
#include "MemberDialog.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include "ui/Selection.h"
#include "ui/TypedSearch.h"

using namespace Qt::StringLiterals;

MemberPicker::MemberPicker(QWidget *parent)
    : SearchPicker(parent, u"TFkh2"_s, u"选择会员资料"_s, DM1->membersModel, {u"按会员卡号查询"_s, u"Edit1"_s},
                   {u"按会员姓名查询"_s, u"Edit2"_s}, u"没有会员可选择！"_s)
{
    Edit1 = panel->search1;
    Edit2 = panel->search2;
    PartyColumns::members(DBGrid1, PartyColumns::MemberGrid::Picker);
    PartyColumns::redUnusable(DBGrid1);
}

QString MemberPicker::receivingEdit(const QString &tag)
{
    static const QHash<QString, QString> edits = {
        {u"tjxs"_s, u"hybm"_s},     // sales bill entry
        {u"tjdui"_s, u"Edit1"_s},   // points exchange entry
        {u"tjysfx"_s, u"Edit1"_s},  // receivable entry
    };
    return edits.value(tag);
}

Query MemberPicker::statement() const
{
    Conditions c;
    c.like(u"bm"_s, Edit1->text()).like(u"mc"_s, Edit2->text());
    static TypedSearch members(u"kh"_s, u"bm, mc"_s);
    if (Edit1->text().isEmpty() && Edit2->text().isEmpty())
        return members.inEntryOrder(c.query({}));
    return members.statement(c.query({}), {Edit1->text(), Edit2->text()});
}

void MemberPicker::select()
{
    const QString edit = receivingEdit(tag());
    if (!edit.isEmpty())
        Selection::write(tag(), {{edit, dataset()->text(u"bm"_s)}});
    accept();
}

void MemberPicker::add() { MemberDialog::addMembers(this); }
