/*
 * Configures the shared stock entry dialog for other stock-in with the stock-in kind, form name
 * and labels, and supplies its party picker, the stock-in type list.
 */
#include "StockInDialog.h"
#include "masterdata/StockInKindList.h"
#include "ui/Modal.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

StockInDialog::StockInDialog(DocumentList *list)
    : StockEntry(list, {.kind = StockPostings::Kind::StockIn,
                        .name = u"TFtjrk1"_s,
                        .party = u"入库类型"_s,
                        .partyHint = u"选择类型"_s,
                        .partyEmpty = u"入库类型不可为空！"_s,
                        .what = u"入库"_s})
{
}

void StockInDialog::pickParty()
{
    StockInKindList types(this);
    // A picked type is written straight into the type field; the list lives only for this modal
    // run.
    connect(&types, &LookupList::picked, partyEdit, &QLineEdit::setText);
    Modal::run(&types);
}
