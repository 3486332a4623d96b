#pragma once
#include "data/Query.h"
#include "util/Decimal.h"
#include <QList>
#include <QString>
#include <QStringList>

class Dataset;

// The totals lines of the document lists and statistics.
namespace Sums {
// "SELECT sum(a),sum(b)… FROM table" with the condition lines (and their values), each sum in its shortest
// form ("0" when no row is found).
QStringList over(const QString &table, const QStringList &columns, const Query &conditions);
// The fields summed over every row of an open dataset, exactly.
QList<Decimal> ofRows(const Dataset &ds, const QStringList &fields);
} // namespace Sums
