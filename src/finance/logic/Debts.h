#pragma once
#include "util/Decimal.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Dataset;
class DataModule;

// Debts and their repayments, once for both sides of the shop: what members owe the shop
// (receivables ysfx, repaid in skfx) and what the shop owes its suppliers (payables yffx,
// repaid in fkfx). A side is data: its tables, number prefix and party columns, and the
// shared datasets its windows are bound to.
namespace Debts {

struct Side {
    QString debtTable;        // "ysfx"
    QString repayTable;       // "skfx"
    QString prefix;           // "YS"
    QStringList party;        // {"hybm", "hymc"} or {"ghs"}
    Dataset *DataModule::*debts;    // receivables
    Dataset *DataModule::*repayments;   // customerRepayments

    Dataset *debtSet(DataModule &dm) const { return (&dm)->*debts; }
    Dataset *repaySet(DataModule &dm) const { return (&dm)->*repayments; }
};

extern const Side Receivables;
extern const Side Payables;

inline const QString Audited = QStringLiteral("已审核");
inline const QString NotAudited = QStringLiteral("未审核");
inline const QString TooManyBills = QStringLiteral("每天录入不可超过9999单！");
// A new debt's number another counter saved first (on a server, where every number is
// once): nothing is written, and the entry takes a fresh number.
inline const QString NumberTaken = QStringLiteral("此单号已被其他收银台使用，已换新单号，请再次保存！");

enum class Mode { New, Modify };

// ---- numbers: prefix + creation day yyyymmdd + four digits, counted per kdrq ----
QString numberFor(const Side &side, const QDate &day, int sequence);
// Characters 11 to 14 of a number as an integer (0 when they are not digits).
int sequenceOf(const QString &dh);
// The number after the last (in number order) of the debts created today. Rows written by
// the checkout carry sales bill numbers, which sort first, so the count goes on from them
// on a day that has only those. No value when the day is full (9999).
std::optional<QString> firstNumber(DataModule &dm, const Side &side, const QDate &today);
// The number after one just saved, without asking the database. No value after 9999.
std::optional<QString> nextNumber(const Side &side, const QString &used, const QDate &today);

// ---- debts entered by hand ----
struct Debt {
    QString dh;            // add only; a modify leaves number and kdrq alone
    QDate rq;
    QStringList party;     // values of side.party, in order
    Decimal qk;
    QString jsr, bz;
    qint64 row = 0;        // modify: the debt's rowid
};
// Add writes a new debt (kdrq today); modify rewrites the row d.row. Returns the debt's
// rowid. A number another counter holds or saved first throws DbError(NumberTaken),
// nothing written.
qint64 saveDebt(DataModule &dm, const Side &side, Mode mode, const Debt &d, const QDate &today);

// ---- repayments ----
// What is still owed on the bill (0 when it is gone), read without moving the debt list.
Decimal owedOn(DataModule &dm, const Side &side, const QString &dh);

struct Repayment {
    QDate rq;
    QString dh;
    QStringList party;
    Decimal je;
    QString jsr, bz;
    qint64 row = 0;        // modify: the repayment's rowid
};
// Saves the repayment audited (add: a new row; modify: the row r.row) and posts it against
// its debt (the first row of the number), as one unit of work: the debt falls by the
// amount and goes at exactly zero; a debt that no longer exists is left alone. Returns
// the repayment's rowid.
qint64 saveRepayment(DataModule &dm, const Side &side, Mode mode, const Repayment &r);

enum class Unaudit { Done, AlreadyUnaudited };
// The posting of the repayment `rowid` (as stored) taken back, as one unit of work: the
// amount added back to its debt, or the debt made again from the repayment when it was
// settled; the repayment is then "未审核".
Unaudit unaudit(DataModule &dm, const Side &side, qint64 rowid);

} // namespace Debts
