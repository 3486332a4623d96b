#pragma once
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
};
void fill(Connection &c, const Sizes &sizes, quint32 seed = 20261212);
// A new database file with the delivered rows and the sample data.
void createFile(const QString &path, const Sizes &sizes, quint32 seed = 20261212);
} // namespace SampleData
