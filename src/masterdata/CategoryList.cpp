/*
 * Describes the goods-category lookup as one LookupKind. The list and its add/rename dialog are
 * both built from this kind: table lb, column lb, the captions, and the empty, duplicate and
 * delete messages.
 */
#include "CategoryList.h"
#include "CategoryDialog.h"

using namespace Qt::StringLiterals;

const LookupKind &CategoryList::kind()
{
    // Built once on the first call and kept for the program's life. Later calls return the same
    // object.
    static const LookupKind k = [] {
        LookupKind k;
        k.window = u"TFlb1"_s;
        k.caption = u"商品类别设置"_s;
        k.dataset = &DataModule::categories;
        k.source = &DataModule::categoriesModel;
        k.table = u"lb"_s;
        k.column = u"lb"_s;
        k.title = u"类别"_s;
        k.titleSort = true;
        k.modify = true;
        k.selectEmpty = u"没有类别可选择！"_s;
        k.modifyEmpty = u"没有类别可修改！"_s;
        k.deleteEmpty = u"没有类别可删除！"_s;
        k.deleteQuestion = u"确定要删除此类别么？"_s;
        k.dialog = u"TFtjlb1"_s;
        k.addCaption = u"新增商品类别"_s;
        k.modifyCaption = u"修改商品类别"_s;
        k.label = u"类别"_s;
        k.emptyText = u"类别不可为空！"_s;
        k.duplicateText = u"类别不可重复！"_s;
        return k;
    }();
    return k;
}

// The list creates its own dialog, parented on itself.
LookupEntry *CategoryList::makeDialog() { return new CategoryDialog(this); }

// The dialog takes the same kind as the list, so both use the same table, column and messages.
CategoryDialog::CategoryDialog(QWidget *parent) : LookupEntry(parent, CategoryList::kind()) {}
