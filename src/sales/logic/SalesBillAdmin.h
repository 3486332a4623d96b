#pragma once
#include <QString>

class DataModule;

// What the sales bill list does to a saved bill: un-audit (the checkout's posting taken
// back, the bill held again for the counter to settle anew) and delete. Both work on the
// bill on which the shared header dataset salesBills stands, each in one transaction.
namespace SalesBillAdmin {

enum class Outcome {
    Done,
    AlreadyUnaudited,  // "本单据已经反审！"
    Repaid,            // a customer repayment (skfx) names the bill
    NoMember,          // the bill's member (card and name) is gone
};

// True when a customer repayment names the bill.
bool hasRepayment(DataModule &dm, const QString &dh);

// Un-audit: the member's points and spending back (spending by the amount the checkout
// added: the total rounded to one decimal), every line's quantity back into stock by its
// goods key at the goods' unit cost (a missing goods row is created in "未知" with ztbj
// "未知"), the bill's sales detail rows and receivable removed, the header "未审核". The
// lines keep their state, so the counter can retrieve the bill. Refusals change nothing.
Outcome unaudit(DataModule &dm);

// Delete: the bill's lines, sales detail rows, receivable and header go; stock and the
// member's totals stay as they are. Refused (Repaid) when a repayment names the bill.
Outcome deleteBill(DataModule &dm);

// The sales detail and receivable datasets emptied (a condition that matches no row), so
// that no window keeps showing rows that are gone.
void emptyDetailDatasets(DataModule &dm);

} // namespace SalesBillAdmin
