/*
 * Configures the shared stock entry dialog for other stock-out with the stock-out kind, form name
 * and labels, and supplies its party picker, the stock-out type list.
 */
#include "StockOutDialog.h"
#include "masterdata/StockOutKindList.h"
#include "ui/Modal.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

StockOutDialog::StockOutDialog(DocumentList *list)
    : StockEntry(list, {.kind = StockPostings::Kind::StockOut,
                        .name = u"TFtjck1"_s,
                        .party = u"出库类型"_s,
                        .partyHint = u"选择类型"_s,
                        .partyEmpty = u"出库类型不可为空！"_s,
                        .what = u"出库"_s})
{
}

void StockOutDialog::pickParty()
{
    StockOutKindList types(this);
    // A picked type is written straight into the type field; the list lives only for this modal
    // run.
    connect(&types, &LookupList::picked, partyEdit, &QLineEdit::setText);
    Modal::run(&types);
}
