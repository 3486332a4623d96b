// The member picker's keystroke (reopening the shared member dataset with its two LIKE
// conditions and repainting the grid) and "批量转成阴历生日" over the whole member list,
// on 100,000 members.
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/MemberListWindow.h"
#include "masterdata/MemberPicker.h"
#include "ui/DbGrid.h"
#include "ui/Msg.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <ctime>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int members = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ODVData1.mdb"_s);
    SampleData::Sizes sizes;
    sizes.goods = 10;
    sizes.members = members;
    SampleData::createFile(path, sizes);
    DataModule dm(path);
    QStringList shown;
    Msg::setHook([&shown](const Msg::Shown &s) {
        shown << s.text;
        return QMessageBox::Ok;
    });
    // Half the members keep a solar birthday (every day of those months exists), so the
    // batch computes lunar keys as well as copying lunar ones; no key is stored yet.
    dm.connection.exec(u"UPDATE kh SET yb='阳历' WHERE id%2=0 AND substr(csrq,9,2)<='28'"_s);
    dm.connection.exec(u"UPDATE kh SET bz=''"_s);
    std::printf("%d members (%s solar birthdays)\n", members,
                qPrintable(dm.connection.scalar(u"SELECT count(*) FROM kh WHERE yb='阳历'"_s).toString()));

    // The picker as the sales bill opens it; each keystroke reopens members and repaints.
    {
        MemberPicker picker;
        picker.resize(1000, 600);
        picker.show();
        QApplication::processEvents();
        struct Key {
            QLineEdit *edit;
            QString text;
        };
        const QList<Key> keys = {
            {picker.cardSearch, u"1"_s}, {picker.cardSearch, u"15"_s}, {picker.cardSearch, u"153"_s}, {picker.cardSearch, u"1534"_s},
            {picker.cardSearch, u"15342"_s}, {picker.cardSearch, QString()}, {picker.nameSearch, u"张"_s}, {picker.nameSearch, u"张伟"_s},
        };
        std::vector<std::vector<double>> runs(size_t(keys.size()));
        std::vector<int> rows(size_t(keys.size()));
        for (int run = 0; run < 9; ++run) {
            {
                const QSignalBlocker b1(picker.cardSearch), b2(picker.nameSearch);
                picker.cardSearch->clear();
                picker.nameSearch->clear();
            }
            for (int i = 0; i < keys.size(); ++i) {
                QElapsedTimer t;
                t.start();
                keys[i].edit->setText(keys[i].text);   // textChanged -> cha -> reopen
                QApplication::processEvents();          // the grid repaints
                runs[size_t(i)].push_back(t.nsecsElapsed() / 1e6);
                rows[size_t(i)] = dm.members->resultCount();
            }
        }
        for (int i = 0; i < keys.size(); ++i) {
            const QString what = u"picker keystroke %1 \"%2\" (%3 rows)"_s
                                     .arg(keys[i].edit == picker.cardSearch ? u"card"_s : u"name"_s, keys[i].text)
                                     .arg(rows[size_t(i)]);
            Bench::reportRuns(what.toUtf8().constData(), runs[size_t(i)], "(target < 100 ms)");
        }
        picker.close();
    }

    // "批量转成阴历生日" from the member list's popup menu, over every member.
    {
        auto *list = new MemberListWindow;
        list->resize(1000, 600);
        list->show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        const std::clock_t cpu = std::clock();
        list->lunarBirthdaysItem->trigger();
        QApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        Bench::report("批量转成阴历生日 over all members", ms, "(target < 5000 ms)");
        std::printf("  of which on the processor: %.0f ms\n", double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        const int keyed = dm.connection.scalar(u"SELECT count(*) FROM kh WHERE length(bz)=4"_s).toInt();
        std::printf("  members with a lunar key afterwards: %d of %d; messages: %s\n", keyed,
                    dm.connection.scalar(u"SELECT count(*) FROM kh WHERE yb IN ('阴历','阳历')"_s).toInt(),
                    shown.isEmpty() ? "none" : qPrintable(shown.join(u" | "_s)));
        // Again, as when the keys are already there and only a few changed.
        dm.connection.exec(u"UPDATE kh SET bz='' WHERE id%100=0"_s);
        list->dataset()->refresh();
        t.start();
        list->lunarBirthdaysItem->trigger();
        QApplication::processEvents();
        Bench::report("批量转成阴历生日 again, 1% of the keys to write", t.nsecsElapsed() / 1e6, "(target < 5000 ms)");
        list->close();
        QApplication::processEvents();
    }
    std::printf("process memory: %.1f MB resident, peak %.1f MB (target < 100 MB)\n", Bench::rssMb(),
                Bench::peakRssMb());
    Msg::setHook({});
    return 0;
}
