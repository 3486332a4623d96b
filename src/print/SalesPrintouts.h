#pragma once
#include "sales/logic/SalesPrint.h"

class Dataset;

// The printed sales bill and receipts: which one the shop prints, filled from the values
// of a checkout (or of the bill viewer) and the lines of the bill.
namespace SalesPrintouts {
// The three layouts, made once (at start; later calls keep them).
void create();
// At checkout: the printout the shop's print setting names, printed without a dialog.
// Throws when the printer or the receipt device cannot be written.
void printAtCheckout(const SalesPrint::Bill &bill, Dataset *lines = nullptr);
// After a checkout is saved: the cash drawer's kick to the receipt printer when the shop
// opens the drawer for cash. A drawer that does not answer is told in a warning; the sale
// stays saved.
void openDrawer(const Decimal &paid);
// The large bill in the preview window ("打印预览"); nothing is printed or saved.
void previewBill(const SalesPrint::Bill &bill, Dataset *lines = nullptr);
} // namespace SalesPrintouts
