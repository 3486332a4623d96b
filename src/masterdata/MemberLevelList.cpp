/*
 * Defines the member-level member of the lookup family: its LookupKind, a list with an extra
 * discount column, and an add dialog that also takes a rate. Picking a level emits both the
 * generic picked value and levelPicked, which carries the level and its rate as text. The add
 * dialog replaces LookupEntry::save so the rate is defaulted and validated before the duplicate
 * check and the append.
 */
#include "MemberLevelList.h"
#include "MemberLevelDialog.h"
#include "data/Dataset.h"
#include "ui/DbGrid.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include "util/Decimal.h"
#include <QPushButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace {
const QString WalkIn = u"无卡顾客"_s;
}

const LookupKind &MemberLevelList::kind()
{
    // Built once on first use and shared by the list and MemberLevelDialog. modify is false, so
    // the list has no popup and a level can only be added or deleted.
    static const LookupKind k = [] {
        LookupKind k;
        k.window = u"TFdj1"_s;
        k.caption = u"会员等级设置"_s;
        k.dataset = &DataModule::memberLevels;
        k.source = &DataModule::memberLevelsModel;
        k.table = u"dj"_s;
        k.column = u"dj"_s;
        k.title = u"等级"_s;
        k.titleSort = true;
        k.modify = false;
        k.selectEmpty = u"没有等级可选择！"_s;
        k.deleteEmpty = u"没有等级可删除！"_s;
        k.keep = WalkIn;
        k.keepText = u"不可删除“无卡顾客”！"_s;
        k.deleteQuestion = u"确定要删除此等级么？"_s;
        k.dialog = u"TFtjdj1"_s;
        k.addCaption = u"新增会员等级"_s;
        k.label = u"等级"_s;
        k.emptyText = u"等级不可为空！"_s;
        k.duplicateText = u"等级不可重复！"_s;
        return k;
    }();
    return k;
}

MemberLevelList::MemberLevelList(QWidget *parent) : LookupList(parent, kind())
{
    // The rate column comes after the level column that the base constructor added.
    grid->addColumn(u"zk"_s, u"折扣"_s, 80, Qt::AlignRight | Qt::AlignVCenter);
}

LookupEntry *MemberLevelList::makeDialog() { return new MemberLevelDialog(this); }

void MemberLevelList::choose()
{
    LookupList::choose();
    // The rate is sent as the dataset's text, so the member dialog shows it as stored.
    emit levelPicked({dataset()->text(u"dj"_s), dataset()->text(u"zk"_s)});
}

MemberLevelDialog::MemberLevelDialog(QWidget *parent) : LookupEntry(parent, MemberLevelList::kind())
{
    rateEdit = addEdit(u"折扣"_s, u"Edit2"_s);
    rateEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The rate edit takes digits and "." only, with "1" as what it fills in.
    NumberEdit::attach(rateEdit, false, u"1"_s);
    fields()->addWidget(new QLabel(u"格式：八折写成0.8"_s, this), fields()->rowCount(), 1);
    // Enter in the level moves on to the rate, and Enter in the rate saves.
    onEnter(valueEdit, [this] { rateEdit->setFocus(); });
    onEnter(rateEdit, [this] { saveButton->click(); });
    fieldMap().number(u"zk"_s, rateEdit);
}

void MemberLevelDialog::showEvent(QShowEvent *e)
{
    LookupEntry::showEvent(e);
    // Each programmatic show starts a clean entry: an empty level and a rate of 1.
    if (!e->spontaneous()) {
        valueEdit->clear();
        rateEdit->setText(u"1"_s);
        valueEdit->setFocus();
    }
}

void MemberLevelDialog::save()
{
    const QString level = valueEdit->text().trimmed();
    if (level.isEmpty()) {
        Msg::info(u"等级不可为空！"_s);
        valueEdit->setFocus();
        return;
    }
    // An empty rate counts as 1, full price.
    if (rateEdit->text().trimmed().isEmpty())
        rateEdit->setText(u"1"_s);
    bool ok = false;
    const Decimal rate = Decimal::parse(rateEdit->text(), &ok);
    // Only a rate that does not parse or is negative is refused; 0 passes.
    if (!ok || rate.isNegative()) {
        // Only pasted text gets here: the edit lets no other key through.
        Msg::warning(u"“折扣”不是有效的数字，请重新输入！"_s);
        rateEdit->setFocus();
        rateEdit->selectAll();
        return;
    }
    // The duplicate check asks table dj directly for the trimmed level.
    if (DM1->connection.exists(u"select dj from dj where dj=?"_s, {level})) {
        Msg::warning(u"等级不可重复！"_s);
        valueEdit->setFocus();
        return;
    }
    Dataset *q = DM1->memberLevels;
    q->append();
    fieldMap().write(*q);
    q->post();
    // Like a LookupEntry add, the dialog stays open and is reset for the next level.
    valueEdit->clear();
    rateEdit->setText(u"1"_s);
    valueEdit->setFocus();
}
