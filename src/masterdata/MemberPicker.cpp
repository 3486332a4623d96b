/*
 * Builds the member picker on the shared search picker. The two search edits narrow the members
 * model, the grid gets the picker's member columns with unusable members shown in red, and a pick
 * emits the current row's card and name and closes. Its add button opens the member add dialog.
 */
#include "MemberPicker.h"
#include "PartyColumns.h"
#include "MemberDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include "ui/TypedSearch.h"

using namespace Qt::StringLiterals;

MemberPicker::MemberPicker(QWidget *parent)
    : SearchPicker(parent, u"TFkh2"_s, u"选择会员资料"_s, DM1->membersModel, {u"按会员卡号查询"_s, u"Edit1"_s},
                   {u"按会员姓名查询"_s, u"Edit2"_s}, u"没有会员可选择！"_s)
{
    cardSearch = panel->search1;
    nameSearch = panel->search2;
    PartyColumns::members(grid, PartyColumns::MemberGrid::Picker);
    PartyColumns::redUnusable(grid);
}

Query MemberPicker::statement() const
{
    Conditions c;
    c.like(u"bm"_s, cardSearch->text()).like(u"mc"_s, nameSearch->text());
    // Static, so it is built on the first call and shared by every later picker.
    static TypedSearch members(u"kh"_s, u"bm, mc"_s);
    // With both searches empty the rows come in entry order. Otherwise TypedSearch builds the
    // statement from the conditions and the two typed texts.
    if (cardSearch->text().isEmpty() && nameSearch->text().isEmpty())
        return members.inEntryOrder(c.query({}));
    return members.statement(c.query({}), {cardSearch->text(), nameSearch->text()});
}

void MemberPicker::select()
{
    emit picked({dataset()->text(u"bm"_s), dataset()->text(u"mc"_s)});
    accept();
}

void MemberPicker::add() { MemberDialog::addMembers(this); }
