#pragma once
#include "data/offline/Journal.h"
#include "data/offline/JournalSender.h"
#include <QRandomGenerator>

class Connection;
class DataModule;

// The shop the offline counters sell in, bills as a counter prices them from its copy,
// and the sending's apply step through the counter's checkout posting.
namespace OfflineFixture {
// Five goods (stock 100000 each) and three members with their levels; member 8001 starts
// with 100 points.
void seedShop(Connection &c);
// A bill of one to three lines for a member or the walk-in customer, paid in full.
OfflineBill randomBill(QRandomGenerator &rng, const QDate &today);
// Posts a bill as the counter's checkout does (its lines as the counter's pending lines,
// then the checkout) on the data module's connection, inside the sending's transaction.
// A member card gone or blocked meanwhile, or the bill's number taken, refuses the bill.
JournalSender::Apply checkoutApply(DataModule &dm);
} // namespace OfflineFixture
