/*
 * Configures StockEntry for purchases: the supplier as the party with its own empty-field message,
 * 采购 as the label prefix and returns enabled; only the supplier picker is defined here.
 */
#include "PurchaseDialog.h"
#include "PurchaseListWindow.h"
#include "masterdata/SupplierPicker.h"
#include "ui/Modal.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

PurchaseDialog::PurchaseDialog(PurchaseListWindow *list)
    : StockEntry(list, {.kind = StockPostings::Kind::Purchase,
                        .name = u"TFtjcg1"_s,
                        .party = u"厂商"_s,
                        .partyHint = u"选择厂商"_s,
                        .partyEmpty = u"厂商不可为空！"_s,
                        .what = u"采购"_s,
                        .returns = true})
{
}

void PurchaseDialog::pickParty()
{
    SupplierPicker picker(this);
    // A picked supplier is written into the read-only party edit; a picker closed without a pick
    // leaves it as it was.
    connect(&picker, &SupplierPicker::picked, partyEdit, &QLineEdit::setText);
    Modal::run(&picker);
}
