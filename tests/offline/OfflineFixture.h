#pragma once
#include "PgServer.h"
#include "data/Connection.h"
#include "data/offline/Journal.h"
#include "data/offline/JournalSender.h"
#include <QRandomGenerator>
#include <optional>

class DataModule;

// The shop the offline counters sell in, bills as a counter prices them from its copy,
// and the sending's apply step through the counter's checkout posting.
namespace OfflineFixture {
// Five goods (stock 100000 each) and three members with their levels; member 8001 starts
// with 100 points.
void seedShop(Connection &c);
// A bill of one to three lines for a member or the walk-in customer, paid in full.
OfflineBill randomBill(QRandomGenerator &rng, const QDate &today);
// The counter's own sending step (OfflineCheckout::apply) on the data module.
JournalSender::Apply checkoutApply(DataModule &dm);
// The same bill sold online at a counter: its lines pending under the number the counter
// shows (the bill's, or SalesBill::firstNumber when it has none), then the checkout. Answers the bill under the number it
// was saved with. Throws DbError, leaving no pending line.
OfflineBill sellOnline(DataModule &dm, OfflineBill bill);

// A shop database of its own on the test server, ready for offline selling and seeded.
struct Shop {
    PgServer::TempDb db;
    Connection c;
    Shop();
    qint64 count(const QString &sql, const QVariantList &values = {});
};

// What the server must hold after the journals were sent: every bill once under its
// number, and stock, points and spending moved by exactly what the bills sold. Checks with
// the test's macros (call it from a test function, then return on failure).
// `fromJournals`: how many of them were sent from journals (all when not given).
void checkServer(Connection &server, const std::vector<OfflineBill> &sold, std::optional<size_t> fromJournals = {});
} // namespace OfflineFixture
