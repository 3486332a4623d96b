// The two stock-kind lists and their shared add dialog.
#include "StockOutKindList.h"
#include "StockInKindList.h"
#include "StockKindDialog.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// Builds the description the two kinds share. Only the window, caption, dataset, model, table,
// title and add caption depend on in. Both kinds use column lx, the same dialog name and messages,
// sort by title and have no modify.
LookupKind stockKind(bool in)
{
    LookupKind k;
    k.window = in ? u"TFrklx1"_s : u"TFcklx1"_s;
    k.caption = in ? u"入库类型设置"_s : u"出库类型设置"_s;
    k.dataset = in ? &DataModule::stockInKinds : &DataModule::stockOutKinds;
    k.source = in ? &DataModule::stockInKindsModel : &DataModule::stockOutKindsModel;
    k.table = in ? u"rklx"_s : u"cklx"_s;
    k.column = u"lx"_s;
    k.title = in ? u"入库类型"_s : u"出库类型"_s;
    k.titleSort = true;
    k.modify = false;
    k.selectEmpty = u"没有类型可选择！"_s;
    k.deleteEmpty = u"没有类型可删除！"_s;
    k.deleteQuestion = u"确定要删除此类型么？"_s;
    k.dialog = u"TFtjcklx1"_s;
    k.addCaption = in ? u"新增入库类型"_s : u"新增出库类型"_s;
    // The entry's label is the kind's title, which StockKindDialog also shows in kindLabel.
    k.label = k.title;
    k.emptyText = u"类型不可为空！"_s;
    k.duplicateText = u"类型不可重复！"_s;
    return k;
}
} // namespace

const LookupKind &StockInKindList::kind()
{
    // A function-local static, built once on first use, so the returned reference stays valid for
    // the program's life.
    static const LookupKind k = stockKind(true);
    return k;
}

const LookupKind &StockOutKindList::kind()
{
    static const LookupKind k = stockKind(false);
    return k;
}

// Both lists open the same dialog class, each passing its own kind so the dialog works on the
// matching table.
LookupEntry *StockInKindList::makeDialog() { return new StockKindDialog(kind(), this); }

LookupEntry *StockOutKindList::makeDialog() { return new StockKindDialog(kind(), this); }

StockKindDialog::StockKindDialog(const LookupKind &kind, QWidget *parent) : LookupEntry(parent, kind)
{
    // The kind label stands where the edit's caption would.
    valueLabel->hide();
    kindLabel = new QLabel(kind.title, this);
    kindLabel->setObjectName(u"ST1"_s);
    fields()->addWidget(kindLabel, 0, 0, Qt::AlignRight);
}
