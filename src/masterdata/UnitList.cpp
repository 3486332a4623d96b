/*
 * Describes the unit-of-measure lookup for the shared lookup list. One static LookupKind names
 * table dw and its column dw, sets the captions and messages, allows modify and sorts without the
 * title. Both the list and UnitDialog build from that same object.
 */
#include "UnitList.h"
#include "UnitDialog.h"

using namespace Qt::StringLiterals;

const LookupKind &UnitList::kind()
{
    // Built once by the lambda on the first call. UnitDialog's constructor reads this same object,
    // so the list and the dialog always agree.
    static const LookupKind k = [] {
        LookupKind k;
        k.window = u"TFdw1"_s;
        k.caption = u"计量单位设置"_s;
        k.dataset = &DataModule::units;
        k.source = &DataModule::unitsModel;
        k.table = u"dw"_s;
        k.column = u"dw"_s;
        k.title = u"计量单位"_s;
        k.titleSort = false;
        k.modify = true;
        k.selectEmpty = u"没有单位可选择！"_s;
        k.modifyEmpty = u"没有单位可修改！"_s;
        k.deleteEmpty = u"没有单位可删除！"_s;
        k.deleteQuestion = u"确定要删除此单位么？"_s;
        k.dialog = u"TFtjdw1"_s;
        k.addCaption = u"新增计量单位"_s;
        k.modifyCaption = u"修改计量单位"_s;
        k.label = u"单位"_s;
        k.emptyText = u"单位不可为空！"_s;
        k.duplicateText = u"单位不可重复！"_s;
        return k;
    }();
    return k;
}

// Adding and renaming both open UnitDialog, since modify is true for units.
LookupEntry *UnitList::makeDialog() { return new UnitDialog(this); }

UnitDialog::UnitDialog(QWidget *parent) : LookupEntry(parent, UnitList::kind()) {}
