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
};
// Add appends to incomeExpenses; modify writes its current row (an expense made income moves
// its amount from ze to se). Throws std::invalid_argument for any other category.
void save(DataModule &dm, Mode mode, const Entry &e);

struct Totals {
    Decimal income, expense;
    Decimal difference() const { return income - expense; }
};
// se and ze added separately over every loaded row.
Totals ofRows(const Dataset &ds);

// Whether the pair is already an item (typed values are compared as given).
bool itemExists(DataModule &dm, const QString &lb, const QString &xm);
// Appends the item to incomeExpenseItems unless the pair exists; false when it does.
bool addItem(DataModule &dm, const QString &lb, const QString &xm);

} // namespace IncomeExpense
