#pragma once
#include "stock/logic/StockRules.h"
#include <QString>
#include <optional>

class DataModule;

// What the sales bill list does to a saved bill: un-audit (the checkout's posting taken
// back, the bill held again for the counter to settle anew) and delete. Each is one unit
// of work on the bill's header row (by its id), read again inside it; the lists over the
// tables it changes follow by the change announcement.
namespace SalesBillAdmin {

enum class Outcome {
    Done,
    AlreadyUnaudited,  // "本单据已经反审！"
    Repaid,            // a customer repayment (skfx) names the bill
    NoMember,          // the bill's member (card and name) is gone
    Gone,              // the bill's header is no longer there
};

// True when a customer repayment names the bill.
bool hasRepayment(DataModule &dm, const QString &dh);

// Un-audit: the member's points and spending back (spending by the amount the checkout
// added: the total rounded to one decimal), every line's quantity back into stock by its
// goods key at the goods' unit cost (a missing goods row is created in "未知" with ztbj
// "未知"), the bill's sales detail rows and receivable removed, the header "未审核". The
// lines keep their state, so the counter can retrieve the bill. Refusals change nothing.
// `posted` gets the goods key of the last line put back (for a window to show its stock).
Outcome unaudit(DataModule &dm, qint64 billId, std::optional<StockRules::GoodsKey> *posted = nullptr);

// Delete: the bill's lines, sales detail rows, receivable and header go; stock and the
// member's totals stay as they are. Refused (Repaid) when a repayment names the bill.
Outcome deleteBill(DataModule &dm, qint64 billId);

} // namespace SalesBillAdmin
