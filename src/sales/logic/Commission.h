#pragma once
#include "data/Query.h"
#include "util/Decimal.h"
#include <QDate>
#include <QStringList>
#include <vector>

class Connection;

// The employee commission: each sale earns its quantity times the goods' per-unit
// commission (sp.slt) plus its amount times the goods' commission factor (sp.jet); returns
// reduce it. A sale counts against one goods row per goods key (the first by id, as the
// postings find it), so a key that two goods rows share counts once; a blank factor counts
// as 0; sales whose key no goods row has earn nothing and leave no row.
namespace Commission {
struct Row {
    QString yuangong;   // the handler
    Decimal sltc, jetc, ztc;
};

// The commission of the handlers matching the employee text, within the dates when
// dated, in the order of their names. The sales and the goods are each read once, in
// goods-key order, and met here: the engine would look the goods up again for every
// handler and key (787,000 look-ups over a million sales). The sums are exact, each
// rounded to four decimals once at the end.
std::vector<Row> compute(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to);

// The commission earned on one day by every handler counted, exact (eight decimals).
struct Day {
    QDate day;
    __int128 sum = 0;
};
struct ByDay {
    // As compute counts them, in the order each handler's first sale comes by date (and
    // by name within a day).
    std::vector<Row> rows;
    // The days with a sale that earned a commission, in order; a day the sales do not
    // hold as yyyy-MM-dd counts for its handler only.
    std::vector<Day> days;
};
// The same pass, its sales read in the order of their dates (the date index holds every
// column it needs, so the engine reads nothing else); a goods key finds its factors in a
// table of the goods read once beforehand.
ByDay computeByDay(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to);

// A sum of the pass rounded to four decimals (half away from zero, as a stored sum is read).
Decimal rounded(__int128 eightDecimals);

// The statement of the commission table (yuangong, sltc, jetc, ztc per handler): the
// computed rows as values, so the window's list, its sort, print and export show them.
Query statement(const std::vector<Row> &rows);
Query statement(Connection &c, const QString &employee, bool dated, const QDate &from, const QDate &to);
} // namespace Commission
