// The lunar calendar at work: the birthday check of the main window at start over
// 100,000 members, and the conversion of every day the tables cover.
#include "BenchUtil.h"
#include "SampleData.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "util/TransDate.h"
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is set, so QApplication and MainWindow run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int members = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Every day from 1900-01-31 to 2056-12-31 through the component, as the windows use it.
    const QDate from(1900, 1, 31), to(2056, 12, 31);
    // Both ends are counted, hence the plus one.
    const qint64 days = from.daysTo(to) + 1;
    // Every timed loop adds to this sum, and the exit code depends on it, so the conversions'
    // results are always used.
    long checksum = 0;
    double everyDay = Bench::bestOf(5, [&] {
        TransDate t;
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            t.setDate(d);
            checksum += t.LunarDate()->lDay();
        }
    });
    // The same walk over every day, but forming the birthday key instead of reading the lunar day.
    double everyKey = Bench::bestOf(5, [&] {
        TransDate t;
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            t.setDate(d);
            checksum += t.LunarDate()->key().size();
        }
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    // Only 10 goods, so the file's size comes mostly from the members being checked.
    SampleData::Sizes sizes;
    sizes.goods = 10;
    sizes.members = members;
    SampleData::createFile(path, sizes);
    DataModule dm(path);
    MainWindow w;
    const QDate today = QDate::currentDate();
    int found = 0;
    double keys = Bench::bestOf(20, [&] { checksum += MainWindow::birthdayKeys(today).size(); });
    double check = Bench::bestOf(20, [&] {
        w.birthdayCheck(today);
        // found is the member count the check's dataset holds afterward, which is printed with the
        // keys.
        found = dm.members->recordCount();
    });
    // The first check of a run, on a freshly opened file (the engine's page cache empty),
    // five runs; beside it the same condition counted through the index alone.
    std::vector<double> cold, countOnly;
    // Closes the members dataset before each fresh module reopens the file for the cold runs.
    dm.members->close();
    const QStringList k = MainWindow::birthdayKeys(today);
    // Builds the same five-key condition as text, so the count below reads the same rows the check
    // selects.
    const QString where = u" FROM kh where bz='%1' or bz='%2' or bz='%3' or bz='%4' or bz='%5'"_s.arg(k[0], k[1], k[2], k[3], k[4]);
    // Each fresh DataModule lives only in its own block and is gone before the next opens, so
    // every timing starts on a newly opened file.
    for (int i = 0; i < 5; ++i) {
        {
            DataModule fresh(path);
            QElapsedTimer t;
            t.start();
            w.birthdayCheck(today);
            cold.push_back(t.nsecsElapsed() / 1e6);
        }
        {
            DataModule fresh(path);
            QElapsedTimer t;
            t.start();
            checksum += fresh.connection.scalar(u"SELECT count(*)"_s + where).toInt();
            countOnly.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    // After sorting five values, front is the best, index 2 the median, and back the worst.
    std::sort(cold.begin(), cold.end());
    std::sort(countOnly.begin(), countOnly.end());

    std::printf("lunar conversion of %lld days (1900-01-31 .. 2056-12-31)\n", days);
    Bench::report("every day: set Date, read the lunar date", everyDay, "(target < 1000 ms)");
    Bench::report("every day: set Date, form the birthday key", everyKey, "(target < 1000 ms)");
    std::printf("  per day: %.3f us\n", everyDay * 1000.0 / double(days));
    std::printf("birthday check over %d members, today %s: keys %s, %d members found\n", members,
                qPrintable(today.toString(u"yyyy-MM-dd"_s)), qPrintable(MainWindow::birthdayKeys(today).join(u' ')),
                found);
    Bench::report("the five keys of today .. today + 4", keys);
    Bench::report("birthday check: keys and the query on members (best of 20)", check, "(target < 50 ms)");
    Bench::report("birthday check, first of a run (fresh file): best of 5", cold.front(), "(target < 50 ms)");
    Bench::report("birthday check, first of a run (fresh file): median of 5", cold[2], "(target < 50 ms)");
    Bench::report("birthday check, first of a run (fresh file): worst of 5", cold.back(), "(target < 50 ms)");
    Bench::report("  of which the index alone (count(*), fresh file): median", countOnly[2]);
    // Exit code 1 if the checksum is zero.
    return checksum == 0 ? 1 : 0;
}
