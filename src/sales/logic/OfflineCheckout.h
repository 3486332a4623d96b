#pragma once
#include "SalesBill.h"
#include "data/offline/JournalSender.h"

class Connection;
class DataModule;

// A checkout made while the server is away, and its posting once the server answers again:
// the bill as the counter priced it from its copy goes to the journal, and the sending posts
// it through the same checkout as an online sale.
namespace OfflineCheckout {
// The bill under edit on the copy (its lines as the counter shows them in `mode`) as the
// journal keeps it.
OfflineBill billOf(DataModule &copy, SalesBill::Mode mode, const SalesBill::Header &h, const Decimal &due,
                   const Decimal &paid, const QDate &today);

// Lines as this session's pending ones of bill `dh`, priced as they were.
void writePending(Connection &c, const QString &dh, const std::vector<OfflineLine> &lines);

// The bill's lines as this session's pending ones under its number, then the checkout on
// `dm` (whose connection `c` is); answers the number it was saved under, which is the
// bill's unless another bill took it meanwhile.
QString post(DataModule &dm, Connection &c, const OfflineBill &b);

// The sending's step: the bill's lines as this session's pending ones, then the checkout,
// all inside the sending's transaction. A member card deleted or blocked meanwhile, or the
// bill's number taken, refuses the bill (kept for the administrator with the reason).
JournalSender::Apply apply(DataModule &dm);
} // namespace OfflineCheckout
