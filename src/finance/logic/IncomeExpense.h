#pragma once
#include "util/Decimal.h"
#include <QDate>
#include <QString>

class Dataset;
class DataModule;

// The shop's other income and expenses (szfx) and their items (szxm). The category
// decides the column: income in se, expense in ze, the other column "0.00".
namespace IncomeExpense {

inline const QString Income = QStringLiteral("收入");
inline const QString Expense = QStringLiteral("支出");

enum class Mode { New, Modify };

struct Entry {
    QDate rq;
    QString lb;    // Income or Expense; nothing else is saved
    QString xm, jsr, bz;
    Decimal amount;
    qint64 row = 0;   // modify: the row's rowid
};
// Add writes a new row; modify rewrites the row e.row (an expense made income moves its
// amount from ze to se). Returns the row's rowid. Throws std::invalid_argument for any
// other category.
qint64 save(DataModule &dm, Mode mode, const Entry &e);

struct Totals {
    Decimal income, expense;
    Decimal difference() const { return income - expense; }
};
// se and ze added separately over every loaded row.
Totals ofRows(const Dataset &ds);

// Whether the pair is already an item (typed values are compared as given).
bool itemExists(DataModule &dm, const QString &lb, const QString &xm);
// Adds the item unless the pair exists: its rowid, 0 when the pair exists.
qint64 addItem(DataModule &dm, const QString &lb, const QString &xm);

} // namespace IncomeExpense
