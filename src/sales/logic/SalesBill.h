#pragma once
#include "data/Query.h"
#include "util/Decimal.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Dataset;
class DataModule;

// The rules of the counter: bill numbers, line pricing and points, the counter's own lines
// of the bill under edit (xsglc rows with their marks), hold and checkout. Every write is a
// statement of its own with bound values (a posting is one Posting::run); no window's
// dataset is touched, and the windows follow by the change announcement.
namespace SalesBill {

inline const QString WalkInCard = QStringLiteral("0");
inline const QString WalkInLevel = QStringLiteral("无卡顾客");
inline const QString Discountable = QStringLiteral("打折");
inline const QString CardBlocked = QStringLiteral("不可用");
inline const QString Audited = QStringLiteral("已审核");
inline const QString NotAudited = QStringLiteral("未审核");
inline const QString DebtRemark = QStringLiteral("销售欠款");
inline const QString TooManyBills = QStringLiteral("每天录入不可超过9999单！");

enum class Mode { New, Modify };

// ---- bill numbers: "XS" + creation day yyyymmdd + four digits of that day ----
QString numberFor(const QDate &day, int sequence);
// Characters 11 to 14 of the number as an integer (0 when they are not digits).
int sequenceOf(const QString &dh);
// The first free number of the day: counts on from the highest of the bills created that
// day (kdrq). No value when the day already has 9999.
std::optional<QString> firstNumber(DataModule &dm, const QDate &today);
// The number after a saved bill. Counts on from the saved one while it belongs to today;
// a window left open past midnight starts the new day at 0001 (by kdrq). No value at 9999.
std::optional<QString> nextNumber(DataModule &dm, const QString &saved, const QDate &today);

// ---- pricing and points ("0.00", half to even) ----
Decimal unitPrice(const Decimal &listPrice, const Decimal &discount, const QString &discountFlag);
Decimal lineAmount(const Decimal &quantity, const Decimal &price);
// Lines of the walk-in customer (level "无卡顾客") earn nothing.
Decimal linePoints(const Decimal &amount, const Decimal &pointsBase, const QString &memberLevel);

// ---- lookups behind the entry window's edits (the member: Lookup::member) ----
struct Goods {
    bool found = false;
    QString txm, ppgg, dw, zkbj;
    Decimal yjg, cbjg, jfjs;
};
// The goods of the code, found only when exactly one goods row has it (no dataset moves).
Goods lookupGoods(DataModule &dm, const QString &code);
// The goods row on which a dataset over sp stands (a picker's current row).
Goods goodsOf(const Dataset &sp);

// ---- the counter's lines of the bill under edit ----
struct Totals {
    Decimal quantity, amount, points;
};
// The totals of the rows a dataset over the lines holds.
Totals totals(const Dataset &lines);

// One line as stored.
struct Line {
    qint64 id = 0;
    QString bj, txm, ppgg, dw, zkbj;
    Decimal sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli;
};
// The bill's lines as the counter shows them, in line order: in new mode this counter's
// pending lines ("dz") of the number; in modify mode every line of the bill but those
// deleted while modifying ("ds") and other counters' pending ones.
Query linesQuery(DataModule &dm, Mode mode, const QString &dh);
QList<Line> readLines(DataModule &dm, Mode mode, const QString &dh);
// One line by its id; no value when it is gone.
std::optional<Line> readLine(DataModule &dm, qint64 id);
Totals totals(const QList<Line> &lines);

// Adds a "dz" line of quantity 1 priced for the member (level and discount as shown) and
// answers its id. Throws DecimalError, writing nothing, when the bill's totals (`bill`, as
// they stand without the line) would leave the amounts' range.
qint64 appendLine(DataModule &dm, const QString &dh, const Goods &goods, const Decimal &discount,
                  const QString &memberLevel, const Totals &bill = {});
// Reprices the lines for another member, all or nothing.
void repriceLines(DataModule &dm, const QList<Line> &lines, const Decimal &discount, const QString &memberLevel);
// The line dialog's save: quantity, price and amount as typed, cost and margin and points
// recomputed for the line. Throws DecimalError, writing nothing, when the line or the
// bill's totals (`bill`, with the line as it was) would leave the amounts' range.
void changeLine(DataModule &dm, const Line &line, const Decimal &quantity, const Decimal &price,
                const Decimal &amount, const QString &memberLevel, const Totals &bill = {});
// A line added at the counter and not saved goes. A saved line of a bill being modified is
// marked "ds" (by this counter) and hidden until the bill is saved (deleted) or abandoned
// (back to "yz").
void deleteLine(DataModule &dm, const Line &line);

// Abandons what is not saved: unsaved lines ("dz") go, lines deleted while modifying
// ("ds") come back. Run when the window closes and before it leaves a bill for another.
void settlePending(DataModule &dm);

// ---- saving ----
struct Header {
    QString dh;
    QDate rq;          // sales date
    QString zhidan;    // operator
    QString jsr, hybm, hymc, bz;
    Decimal bcjf, hjsl, hjje;
};

// Hold: the header saved unaudited and the lines committed; nothing is posted.
// New mode adds the header; modify mode updates the bill's header (DbError when it is gone).
// Answers the number the bill was saved under: on a server, another counter may have taken
// the one shown meanwhile, and the bill then takes the next free one.
QString hold(DataModule &dm, Mode mode, const Header &h, const QDate &today);

// The receivable a checkout leaves: what was due minus what was paid, when the customer
// paid less than due, or when a refund was paid out other than due (a refund cut short
// leaves the shop's debt as a negative receivable). No value when the bill is square.
std::optional<Decimal> receivable(const Decimal &due, const Decimal &paid);

// Checkout: the header saved audited, the posting (sales details, stock at cost,
// receivable, member points and spending) and the line marks, as one unit of work over
// the bill's lines as stored. On failure nothing is written and the error passes on. On a
// server a conflict with another counter's posting runs it again (a few times at most,
// then nothing is written and the error says so). Answers the number the bill was saved
// under (see hold).
QString checkout(DataModule &dm, Mode mode, const Header &h, const Decimal &due, const Decimal &paid,
                 const QDate &today);

} // namespace SalesBill
