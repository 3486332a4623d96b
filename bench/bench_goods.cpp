// The goods windows on a large catalogue: opening the goods list, a category click, and
// one keystroke of search-as-you-type in the goods picker (the reopen of goods with the
// two like conditions and the grid's repaint). Each figure is the wall time and, beside
// it, the CPU time of this thread (the program's own work, apart from waiting on a busy
// machine). Usage: bench_goods [goods=200000] [file] (an existing sample file is reused;
// otherwise one is made in a temporary folder).
#include "BenchUtil.h"
#include "SampleData.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsListWindow.h"
#include "masterdata/GoodsPicker.h"
#include "ui/Application.h"
#include "ui/DbGrid.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {
struct Time {
    double wall = 0;
    double cpu = 0;
};

// Runs the work, lets the window paint, and answers what both took.
Time timed(QWidget *w, const std::function<void()> &work)
{
    const double c0 = Bench::threadCpuMs();
    QElapsedTimer t;
    t.start();
    work();
    QCoreApplication::processEvents();
    if (w)
        w->repaint();
    return {t.nsecsElapsed() / 1e6, Bench::threadCpuMs() - c0};
}

void report(const char *what, Time t, const char *target = "")
{
    std::printf("%-52s %9.2f ms wall %9.2f ms CPU  %s\n", what, t.wall, t.cpu, target);
}

Time worse(Time a, Time b) { return {std::max(a.wall, b.wall), std::max(a.cpu, b.cpu)}; }

void clickNode(CategoryTree *tree, const QString &caption)
{
    QTreeWidgetItem *n = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    tree->setCurrentItem(n);
    emit tree->itemClicked(n, 0);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(u"ODVData1.mdb"_s);
    if (!QFile::exists(path)) {
        SampleData::Sizes sizes;
        sizes.goods = goods;
        sizes.members = 10;
        QElapsedTimer t;
        t.start();
        SampleData::createFile(path, sizes);
        std::printf("sample file with %d goods made in %.1f s\n", goods, t.elapsed() / 1000.0);
    }
    DataModule dm(path);
    std::printf("%lld goods\n", dm.connection.scalar(u"SELECT count(*) FROM sp"_s).toLongLong());

    // Opening the goods list: the tree, all goods in entry order, the count on the status bar.
    Time openFirst, openWorst;
    for (int i = 0; i < 3; ++i) {
        Time t = timed(nullptr, [] {
            auto *w = new GoodsListWindow;
            w->resize(1000, 600);
            w->show();
            QCoreApplication::processEvents();
            w->repaint();
        });
        if (i == 0)
            openFirst = t;
        openWorst = worse(openWorst, t);
        if (i < 2) {
            goodsListWindow->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    report("goods list: open (tree, all goods, count), first", openFirst, "(target < 1000 ms)");
    report("goods list: open, worst of 3", openWorst, "(target < 1000 ms)");

    // A category click in the list: its goods and their count.
    Time listClick;
    for (const QString &c : {u"床单"_s, u"被套"_s, u"毛巾"_s})
        listClick = worse(listClick, timed(goodsListWindow, [&] { clickNode(goodsListWindow->categoryTree, c); }));
    report("goods list: category click with count, worst of 3", listClick);
    report("goods list: click on all categories with count",
           timed(goodsListWindow, [&] { clickNode(goodsListWindow->categoryTree, u"全部类别"_s); }));
    goodsListWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The picker: every keystroke reopens goods with both like conditions.
    GoodsPicker picker;
    picker.resize(1000, 600);
    report("goods picker: show (all goods)", timed(&picker, [&] { picker.show(); }));
    struct Step {
        QLineEdit *edit;
        QString text;
    };
    // Typing into the name box, then the code box, then erasing both, one key at a time.
    QList<Step> steps;
    const QString name = u"棉语 全棉四件套 #1999"_s;
    const QString code = u"6910003"_s;
    for (int i = 1; i <= name.size(); ++i)
        steps.append({picker.nameSearch, name.left(i)});
    for (int i = 1; i <= code.size(); ++i)
        steps.append({picker.codeSearch, code.left(i)});
    for (int i = code.size() - 1; i >= 0; --i)
        steps.append({picker.codeSearch, code.left(i)});
    for (int i = name.size() - 1; i >= 0; --i)
        steps.append({picker.nameSearch, name.left(i)});
    // The first round is the cold one: the engine's page cache is empty at its first
    // search, as after a start.
    for (int round = 0; round < 2; ++round) {
        Time worst;
        std::vector<double> walls, cpus;
        for (const Step &s : steps) {
            Time t = timed(&picker, [&] { s.edit->setText(s.text); });
            if (round == 0 && walls.empty())
                report("goods picker: first keystroke of the session (cold)", t, "(target < 100 ms)");
            worst = worse(worst, t);
            walls.push_back(t.wall);
            cpus.push_back(t.cpu);
            if (t.wall > 50 || t.cpu > 50)
                std::printf("  slow keystroke: name \"%s\" code \"%s\": %.1f ms wall, %.1f ms CPU, %d rows read\n",
                            picker.nameSearch->text().toUtf8().constData(), picker.codeSearch->text().toUtf8().constData(),
                            t.wall, t.cpu, dm.goods->fetchedCount());
        }
        std::printf("goods picker, %s round: %zu keystrokes: median %.2f ms wall / %.2f ms CPU\n",
                    round ? "warm" : "cold", walls.size(), Bench::median(walls), Bench::median(cpus));
        report(round ? "goods picker: one keystroke, slowest (warm)" : "goods picker: one keystroke, slowest (cold)",
               worst, "(target < 100 ms)");
    }
    Time pickClick;
    for (const QString &c : {u"床单"_s, u"被套"_s, u"全部类别"_s})
        pickClick = worse(pickClick, timed(&picker, [&] { clickNode(picker.categoryTree, c); }));
    report("goods picker: category click, worst of 3", pickClick);
    report("goods picker: scroll to the bottom of the rows read",
           timed(&picker, [&] { picker.grid->scrollToBottom(); }));
    std::printf("process memory before reading all rows: %.1f MB resident (target < 100 MB)\n", Bench::rssMb());
    report("goods picker: reading all 200,000 rows (recordCount)", timed(&picker, [&] { dm.goods->recordCount(); }));
    std::printf("process memory: %.1f MB resident, peak %.1f MB\n", Bench::rssMb(), Bench::peakRssMb());
    return 0;
}
