#pragma once
#include "masterdata/logic/Lookup.h"
#include "sales/logic/SalesBill.h"
#include <QString>

class Connection;

// Realistic sample data for demos and benchmarks: categories, units, goods with codes and
// prices, members with birthdays, suppliers, employees, and a sales history. The same seed gives the same data.
namespace SampleData {
struct Sizes {
    int goods = 1000;
    int members = 500;
    int suppliers = 30;
    int employees = 10;
    // Sales history: about this many sales detail rows (xsfx) over the two years up to
    // today, with their settled bills and lines, receivables of short payments and some
    // customer repayments. 0: no history.
    int salesRows = 0;
    // Purchases over the same two years, and a tenth as many other stock-ins and
    // stock-outs, posted to their goods (see fillStockDocuments). 0: none.
    int purchaseRows = 0;
};
void fill(Connection &c, const Sizes &sizes, quint32 seed = 20261212);
// Purchases (cgfx) and other stock-in and stock-out (rkfx, ckfx) over the two years up to
// today, on the goods, suppliers and employees already filled, each audited and posted to
// its goods row by the stock rules; a few of today's rows are left un-audited.
void fillStockDocuments(Connection &c, int purchaseRows, int movementRows, quint32 seed = 20261213);
// A new database file with the delivered rows and the sample data. The memory it took goes
// back to the system, and the process's peak resident set starts again after it.
void createFile(const QString &path, const Sizes &sizes, quint32 seed = 20261212);
// A sales bill's header as the counter fills it for the member and the bill's lines: the
// samples' operator and salesperson, the day, the lines' totals.
SalesBill::Header saleHeader(const QString &dh, const QDate &day, const Lookup::Member &m,
                             const SalesBill::Totals &t);
} // namespace SampleData
