/*
 * Tests the statistics chart. ChartFigures turns sales lines, or commissions, into period bars (by
 * day, by month past 62 days) and at most ten group bars, largest first. StatisticsChart shows
 * these bars for the sales, commission and purchase statistics windows. The Sales fixture seeds
 * xsfx, and small helpers flatten the figures into strings for comparison. commissionByStatement
 * computes the commission figures with a single SQL statement as a reference for
 * ChartFigures::commission. The window tests open the chart from each window's chart button and
 * check that it follows the next run, answers hover, saves a picture, prints and closes with its
 * window.
 */
#include "../print/PrintTestSupport.h"
#include "Fixture.h"
#include "ShopFixture.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "data/Statement.h"
#include "print/Report.h"
#include "sales/StatisticsChart.h"
#include "sales/SalesDetailWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include "sales/CommissionWindow.h"
#include "sales/logic/ChartFigures.h"
#include "stock/PurchaseStatisticsWindow.h"
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Returns a date offset from today, so every test range is relative to the day of the run.
QDate day(int offset) { return QDate::currentDate().addDays(offset); }

// Sales over a few weeks: three goods, three members and three handlers, a return, a sale
// outside the last month, and twelve small goods on one day (more groups than are drawn).
struct Sales : ShopFixture {
    ~Sales()
    {
        // The windows are globals that become null once closed. Closing the open ones keeps a
        // later test from finding this test's chart.
        for (QWidget *w : std::initializer_list<QWidget *>{salesDetailWindow, salesStatisticsWindow, commissionWindow, purchaseStatisticsWindow})
            if (w)
                w->close();
    }
    void sale(int offset, const QString &txm, const QString &ppgg, const QString &je, const QString &hybm,
              const QString &jsr, const QString &sl = u"1"_s)
    {
        // Every text is quoted with Sql::q. sl and je are spliced in as numbers, and sl defaults
        // to 1.
        db.exec(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbjg,cbje,maoli,hybm,hymc,jsr) VALUES "
                u"('XS1',%1,%2,%3,'个',%4,1,%5,1,1,0,%6,'某',%7)"_s
                    .arg(Sql::q(day(offset).toString(u"yyyy-MM-dd"_s)), Sql::q(txm), Sql::q(ppgg), sl, je, Sql::q(hybm),
                         Sql::q(jsr)));
    }
    // Amounts total 214: 20 − 10 + 50 + 30 + 40, plus the twelve small goods at i + 0.5 each,
    // which make 84. The 40-day-old sale makes the whole history 41 days long.
    void seed()
    {
        sale(0, u"6901"_s, u"纯棉枕套"_s, u"20"_s, u"8001"_s, u"王五"_s);
        sale(0, u"6901"_s, u"纯棉枕套"_s, u"-10"_s, u"8001"_s, u"王五"_s, u"-1"_s);
        sale(0, u"6902"_s, u"蚕丝被"_s, u"50"_s, u"8002"_s, u"赵六"_s);
        sale(-2, u"6903"_s, u"毛巾"_s, u"30"_s, u"8001"_s, u"赵六"_s);
        sale(-40, u"6901"_s, u"纯棉枕套"_s, u"40"_s, u"8001"_s, u"王五"_s);
        for (int i = 1; i <= 12; ++i)
            sale(-1, u"G%1"_s.arg(i, 2, 10, QChar(u'0')), u"小件%1"_s.arg(i, 2, 10, QChar(u'0')),
                 QString::number(i + 0.5), u"8003"_s, u"钱七"_s);
    }
};

// Group bars as "label amount", comma-joined in the figures' own order, so the test checks order
// as well as values.
QString groups(const ChartFigures::Figures &f)
{
    QStringList out;
    for (const ChartFigures::Bar &b : f.groups)
        out << b.label + u' ' + b.amount.toString();
    return out.join(u',');
}

// The sum of all period bars, compared with the run's total amount.
Decimal periodSum(const ChartFigures::Figures &f)
{
    Decimal sum;
    for (const ChartFigures::Bar &b : f.periods)
        sum += b.amount;
    return sum;
}

// The chart is looked up as a child of the main window. The result is null when none is open.
StatisticsChart *chartOf(QWidget *main)
{
    const auto charts = main->findChildren<StatisticsChart *>();
    return charts.isEmpty() ? nullptr : charts.first();
}

QString periods(const ChartFigures::Figures &f)
{
    QStringList out;
    for (const ChartFigures::Bar &b : f.periods)
        out << b.label + u' ' + b.amount.toString();
    return out.join(u',');
}

// The commission chart's figures as one statement prices every sale against its goods key's
// first row and sums per day and handler: the reference the chart's single pass must meet.
ChartFigures::Figures commissionByStatement(Connection &c, const QString &employee, bool dated, const QDate &from,
                                            const QDate &to)
{
    // The nested select keeps, for each txm/ppgg/dw key, only the row with no older id, and turns
    // NULL factors into 0. The join then drops sales whose key has no goods row.
    QStringList sql{u"select x.rq,x.jsr,sum(x.sl*f.slt+x.je*f.jet) from xsfx x"_s,
                    u"join (select txm,ppgg,dw,coalesce(slt,0) as slt,coalesce(jet,0) as jet from sp"_s,
                    u"where not exists (select 1 from sp o where o.txm=sp.txm and o.ppgg=sp.ppgg and o.dw=sp.dw and o.id<sp.id))"_s,
                    u"f on f.txm=x.txm and f.ppgg=x.ppgg and f.dw=x.dw"_s,
                    u"where x.jsr "_s + (employee.isEmpty() ? u"is not null"_s : Sql::likeAny(employee))};
    if (dated)
        sql << u"and x.rq>=%1 and x.rq<=%2"_s.arg(Sql::q(from.toString(u"yyyy-MM-dd"_s)),
                                                  Sql::q(to.toString(u"yyyy-MM-dd"_s)));
    sql << u"group by x.rq,x.jsr"_s;
    Statement st(c, sql.join(u'\n'));
    // One day bar per day and handler pair. Handler bars add up across days, so each handler
    // appears once.
    QList<ChartFigures::Bar> days, handlers;
    while (st.next()) {
        const Decimal amount = st.dec(2);
        days << ChartFigures::Bar{st.text(0), QString(), amount};
        auto it = std::find_if(handlers.begin(), handlers.end(),
                               [&](const ChartFigures::Bar &b) { return b.label == st.text(1); });
        if (it == handlers.end())
            handlers << ChartFigures::Bar{st.text(1), QString(), amount};
        else
            it->amount += amount;
    }
    // The raw day and handler lists are handed to ChartFigures::shape together with the range.
    return ChartFigures::shape(days, handlers, dated, from, to);
}
} // namespace

class StatisticsChartTest : public QObject {
    Q_OBJECT
private slots:
    // Days (months past 62 days) over the range, and the ten largest groups, whatever the
    // grouping, dates and filter of the run.
    void figures_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("periods");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("largest");
        // Over the week the total is 214 − 40 = 174. 纯棉枕套 nets 20 − 10 = 10, so it ranks among the
        // small goods, and only ten of the fifteen goods are kept.
        QTest::newRow("goods, a week: seven days, ten of fifteen goods")
            << 0 << true << -6 << QString() << 0 << 7 << false << u"174"_s
            << u"蚕丝被 50,毛巾 30,小件12 12.5,小件11 11.5,小件10 10.5,纯棉枕套 10,小件09 9.5,小件08 8.5,小件07 7.5,"
               u"小件06 6.5"_s;
        // 8001 comes to 20 − 10 + 30 + 40 = 80, 8003 to 84, and 8002 to 50.
        QTest::newRow("members, the whole history: its 41 days")
            << 1 << false << 0 << QString() << 0 << 41 << false << u"214"_s << u"8003 84,8001 80,8002 50"_s;
        QTest::newRow("handlers over 71 days: by month") << 2 << true << -70 << QString() << 0 << -1 << true << u"214"_s
                                                          << u"钱七 84,赵六 80,王五 50"_s;
        // A 62-day range still gives daily bars, while 71 days switch to months.
        QTest::newRow("62 days are still days") << 2 << true << -61 << QString() << 0 << 62 << false << u"214"_s
                                                << u"钱七 84,赵六 80,王五 50"_s;
        QTest::newRow("returns of one code") << 0 << false << 0 << u"6901"_s << 2 << 1 << false << u"-10"_s
                                             << u"纯棉枕套 -10"_s;
    }
    void figures()
    {
        QFETCH(int, grouping);
        QFETCH(bool, dated);
        QFETCH(int, from);
        QFETCH(QString, code);
        QFETCH(int, type);
        QFETCH(int, periods);
        QFETCH(bool, monthly);
        QFETCH(QString, total);
        QFETCH(QString, largest);
        Sales s;
        s.seed();
        LineFilter f;
        f.code = code;
        f.type = type;
        f.dated = dated;
        f.from = day(from);
        f.to = day(0);
        ChartFigures::Lines lines;
        lines.table = u"xsfx"_s;
        lines.group = grouping == 1 ? u"hybm"_s : grouping == 2 ? u"jsr"_s : QString();
        const ChartFigures::Figures fig =
            ChartFigures::read(s.db.dm()->connection, lines, f.conditions(salesLines()), f.dated, f.from, f.to);
        QCOMPARE(fig.monthly, monthly);
        if (periods >= 0)
            QCOMPARE(fig.periods.size(), periods);
        else   // one column per calendar month the range touches
            QCOMPARE(fig.periods.size(), (day(0).year() - day(from).year()) * 12 + day(0).month() - day(from).month() + 1);
        QCOMPARE(fig.periods.last().label, monthly ? day(0).toString(u"yyyy-MM"_s) : day(0).toString(u"yyyy-MM-dd"_s));
        QCOMPARE(periodSum(fig).toString(), total);
        QCOMPARE(groups(fig), largest);
        // Dated ranges start on a day with no sales (6 or 61 days back), which still gets its own
        // bar at 0.
        if (!monthly && dated)   // the days without sales are there, at 0
            QCOMPARE(fig.periods.first().amount.toString(), u"0"_s);
    }

    // The button opens the chart of the last run; the chart follows the next run, shows values
    // on hover, prints and saves a picture, and closes with its window.
    void salesStatisticsChart()
    {
        Sales s;
        s.seed();
        s.main->salesStatisticsAction->trigger();
        QVERIFY(salesStatisticsWindow);
        QVERIFY(salesStatisticsWindow->chartButton);
        QCOMPARE(salesStatisticsWindow->chartButton->text(), u"图表"_s);
        // Before any run, the chart button only shows the guard message and opens no chart.
        salesStatisticsWindow->chartButton->click();
        QCOMPARE(s.msgs.last(), u"数据表未打开，请先统计！"_s);
        QVERIFY(!chartOf(s.main.get()));

        LineFilter week;
        week.dated = true;
        week.from = day(-6);
        week.to = day(0);
        QVERIFY(salesStatisticsWindow->compute(week, Grouping::None));
        salesStatisticsWindow->chartButton->click();
        StatisticsChart *chart = chartOf(s.main.get());
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), u"销售统计图表"_s);
        QCOMPARE(chart->figures().periods.size(), 7);
        QCOMPARE(chart->subtitleLabel->text(), day(-6).toString(u"yyyy-MM-dd"_s) + u" 至 "_s + day(0).toString(u"yyyy-MM-dd"_s)
                                            + u"　　按商品分组"_s);
        auto *columns = qobject_cast<QBarSeries *>(chart->ChartView1->chart()->series().value(0));
        QVERIFY(columns);
        QCOMPARE(columns->barSets().value(0)->count(), 7);
        // The last of the seven days is today, with 20 − 10 + 50 = 60.
        QCOMPARE(columns->barSets().value(0)->at(6), 60.0);
        QCOMPARE(chart->hoverText(false, 6), day(0).toString(u"yyyy-MM-dd"_s) + u"：60"_s);
        // A group bar's hover text gives the name, then code and unit in brackets, then the
        // amount.
        QCOMPARE(chart->hoverText(true, 0), u"蚕丝被（6902 个）：50"_s);
        // Hovering over a column: the series tells the chart, which shows the value.
        emit columns->hovered(true, 4, columns->barSets().value(0));
        QCOMPARE(chart->StatusText->text(), day(-2).toString(u"yyyy-MM-dd"_s) + u"：30"_s);

        // The next run (by member, the whole history) redraws it.
        QVERIFY(salesStatisticsWindow->compute(LineFilter{}, Grouping::Party));
        QCOMPARE(groups(chart->figures()), u"8003 84,8001 80,8002 50"_s);
        QVERIFY(chart->subtitleLabel->text().startsWith(u"全部日期"_s));
        QVERIFY(chart->subtitleLabel->text().endsWith(u"按会员分组"_s));

        // The picture: both charts, not a blank page.
        QTemporaryDir dir;
        const QString png = dir.filePath(u"chart.png"_s);
        // The save dialog's default name is the title plus today's date as yyyyMMdd with .png. A
        // name typed without a suffix must still be saved as chart.png.
        s.modal.drivers.push_back([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QVERIFY(fd);
            QVERIFY(fd->selectedFiles().value(0).endsWith(u"销售统计图表"_s + QDate::currentDate().toString(u"yyyyMMdd"_s)
                                                          + u".png"_s));
            auto *name = fd->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            name->setText(dir.filePath(u"chart"_s));   // typed without the suffix
            static_cast<QDialog *>(fd)->accept();   // as the 保存 button does
        });
        chart->saveButton->click();
        QVERIFY2(s.msgs.last().startsWith(u"图片已保存"_s), qPrintable(s.msgs.last()));
        QImage image(png);
        QVERIFY(!image.isNull());
        // The picture is saved at twice the size of the Charts widget.
        QCOMPARE(image.size(), chart->findChild<QWidget *>(u"Charts"_s)->size() * 2);
        // Every fourth pixel in both directions is sampled. More than 100 dark samples shows the
        // image is not a blank page.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 100);

        // Printed: through the common preview, and on paper the title, range and labels.
        s.modal.drivers.push_back([](QDialog *d) { QCOMPARE(d->objectName(), u"TFdyPreview1"_s); });
        chart->printButton->click();
        QCOMPARE(s.modal.opened.last(), u"TFdyPreview1"_s);
        Report report;
        chart->preparePrint(report);
        const QString pdf = dir.filePath(u"chart.pdf"_s);
        QVERIFY(report.printToPdf(pdf));
        const QStringList pages = PrintTest::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(u"销售统计图表"_s), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(u"按会员分组"_s), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(u"8003"_s), qPrintable(pages[0]));

        salesStatisticsWindow->close();
        // Closing the statistics window must also close its chart. QTRY waits for that to happen.
        QTRY_VERIFY(!chartOf(s.main.get()));
    }

    // The commission chart counts the commission per day as the table does per handler.
    void commissionChart()
    {
        Sales s;
        s.db.exec(u"UPDATE sp SET slt=1, jet=0.05 WHERE txm='6901'"_s);
        // 6902's slt is NULL and counts as 0. The later 6901 row with 9 and 9 is not the key's
        // first row, so it is ignored.
        s.db.exec(u"UPDATE sp SET slt=NULL, jet=0.1, dw='个' WHERE txm='6902'"_s);
        s.db.exec(u"INSERT INTO sp (txm,ppgg,dw,slt,jet) VALUES ('6901','纯棉枕套','个',9,9)"_s);   // not the first row
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"200"_s, u"0"_s, u"王五"_s, u"10"_s);
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"80"_s, u"0"_s, u"赵六"_s, u"4"_s);
        s.sale(-1, u"6901"_s, u"纯棉枕套"_s, u"-20"_s, u"0"_s, u"赵六"_s, u"-1"_s);
        s.sale(-1, u"6902"_s, u"蚕丝被"_s, u"50"_s, u"0"_s, u"赵六"_s);
        s.sale(0, u"9999"_s, u"无此商品"_s, u"50"_s, u"0"_s, u"钱七"_s);
        s.sale(-40, u"6901"_s, u"纯棉枕套"_s, u"20"_s, u"0"_s, u"王五"_s);
        s.main->commissionAction->trigger();
        QVERIFY(commissionWindow && commissionWindow->BBchart);
        commissionWindow->computeButton->click();   // the whole history
        // 33 is the 31 of the dated run plus the 40-day-old sale, 1 + 20 × 0.05 = 2.
        QCOMPARE(commissionWindow->panelText(4), u"33"_s);
        commissionWindow->BBchart->click();
        StatisticsChart *chart = chartOf(s.main.get());
        QVERIFY(chart);
        const ChartFigures::Figures &f = chart->figures();
        // From 40 days ago through today is 41 daily bars.
        QCOMPARE(f.periods.size(), 41);
        QCOMPARE(periodSum(f).toString(), commissionWindow->panelText(4));
        QCOMPARE(f.periods.last().amount.toString(), u"28"_s);   // today: (10+200×0.05) + (4+80×0.05)
        QCOMPARE(f.periods[39].amount.toString(), u"3"_s);       // yesterday: (-1-20×0.05) + (0+50×0.1)
        QCOMPARE(f.periods[0].amount.toString(), u"2"_s);        // 40 days ago: 1+20×0.05
        // 王五 earns 20 + 2 = 22 and 赵六 8 − 2 + 5 = 11. 钱七 earns nothing and is absent.
        QCOMPARE(groups(f), u"王五 22,赵六 11"_s);
        QVERIFY(chart->subtitleLabel->text().startsWith(u"全部日期"_s));

        // The next run, on one handler over the last month, is followed.
        commissionWindow->employeeEdit->setText(u"赵六"_s);
        commissionWindow->dateRangeCheck->setChecked(true);
        commissionWindow->computeButton->click();
        // With the filter 赵六 over the last month, all of his sales still count, so his group stays
        // at 11.
        QCOMPARE(groups(chart->figures()), u"赵六 11"_s);
        QCOMPARE(chart->figures().periods.last().label, day(0).toString(u"yyyy-MM-dd"_s));
    }

    // The commission chart's figures, by day or month and per handler, are those of one
    // statement pricing every sale against its goods key's first row: a key two goods rows
    // share, a return, a blank factor, a key without goods, sales outside the dates.
    void commissionFigures_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<QString>("largest");
        QTest::newRow("the whole history, 101 days: by month") << false << 0 << QString() << true
                                                                 << u"王五 22.617,钱七 11.5,赵六 11"_s;
        QTest::newRow("a week: by day, the older sales left out")
            << true << -6 << QString() << false << u"王五 20.617,赵六 11,钱七 1.5"_s;
        QTest::newRow("62 days: by day") << true << -61 << QString() << false << u"王五 22.617,赵六 11,钱七 1.5"_s;
        QTest::newRow("71 days: by month") << true << -70 << QString() << true << u"王五 22.617,赵六 11,钱七 1.5"_s;
        QTest::newRow("a handler's name in part") << false << 0 << u"赵"_s << false << u"赵六 11"_s;
        QTest::newRow("no handler matches") << false << 0 << u"无人"_s << false << QString();
    }
    void commissionFigures()
    {
        QFETCH(bool, dated);
        QFETCH(int, from);
        QFETCH(QString, employee);
        QFETCH(bool, monthly);
        QFETCH(QString, largest);
        Sales s;
        s.db.exec(u"UPDATE sp SET slt=1, jet=0.05 WHERE txm='6901'"_s);
        s.db.exec(u"UPDATE sp SET slt=NULL, jet=0.1, dw='个' WHERE txm='6902'"_s);
        // 6903 has slt 0.5 and a NULL jet, so it is priced by quantity only.
        s.db.exec(u"UPDATE sp SET slt=0.5, jet=NULL, dw='个' WHERE txm='6903'"_s);
        s.db.exec(u"INSERT INTO sp (txm,ppgg,dw,slt,jet) VALUES ('6901','纯棉枕套','个',9,9)"_s);   // not the first row
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"200"_s, u"0"_s, u"王五"_s, u"10"_s);
        // A sale of quantity 0 still earns 12.34 × 0.05 = 0.617 through its amount.
        s.sale(-3, u"6901"_s, u"纯棉枕套"_s, u"12.34"_s, u"0"_s, u"王五"_s, u"0"_s);
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"80"_s, u"0"_s, u"赵六"_s, u"4"_s);
        s.sale(-1, u"6901"_s, u"纯棉枕套"_s, u"-20"_s, u"0"_s, u"赵六"_s, u"-1"_s);
        s.sale(-1, u"6902"_s, u"蚕丝被"_s, u"50"_s, u"0"_s, u"赵六"_s);
        // 钱七 earns 3 × 0.5 = 1.5 here. The 100-day-old sale adds 2 × 0 + 100 × 0.1 = 10, making
        // 11.5 over the whole history.
        s.sale(-1, u"6903"_s, u"毛巾"_s, u"30.5"_s, u"0"_s, u"钱七"_s, u"3"_s);
        s.sale(0, u"9999"_s, u"无此商品"_s, u"50"_s, u"0"_s, u"钱七"_s);
        s.sale(-40, u"6901"_s, u"纯棉枕套"_s, u"20"_s, u"0"_s, u"王五"_s);
        s.sale(-100, u"6902"_s, u"蚕丝被"_s, u"100"_s, u"0"_s, u"钱七"_s, u"2"_s);
        Connection &c = s.db.dm()->connection;
        // ChartFigures::commission and the reference statement must agree bar for bar, both in the
        // periods and in the groups.
        const ChartFigures::Figures fig = ChartFigures::commission(c, employee, dated, day(from), day(0));
        const ChartFigures::Figures ref = commissionByStatement(c, employee, dated, day(from), day(0));
        QCOMPARE(fig.monthly, monthly);
        QCOMPARE(ref.monthly, monthly);
        QCOMPARE(periods(fig), periods(ref));
        QCOMPARE(groups(fig), groups(ref));
        QCOMPARE(groups(fig), largest);
        // With no matching handler there may be no period bars, so the last label is only checked
        // when groups exist.
        if (!largest.isEmpty())
            QCOMPARE(fig.periods.last().label, monthly ? day(0).toString(u"yyyy-MM"_s) : day(0).toString(u"yyyy-MM-dd"_s));
    }

    // The purchase statistics draw purchases, grouped by supplier.
    void purchaseChart()
    {
        Sales s;
        auto buy = [&](int offset, const QString &ghs, const QString &je) {
            // Purchases go into cgfx, each marked 已审核, all for the same goods.
            s.db.exec(u"INSERT INTO cgfx (shbj,rq,ghs,jsr,txm,ppgg,dw,jg,sl,je) VALUES ('已审核',%1,%2,'王五','6901',"
                      u"'纯棉枕套','个',1,1,%3)"_s.arg(Sql::q(day(offset).toString(u"yyyy-MM-dd"_s)), Sql::q(ghs), je));
        };
        buy(0, u"甲厂"_s, u"100"_s);
        buy(-1, u"乙厂"_s, u"300"_s);
        buy(-1, u"甲厂"_s, u"50"_s);
        s.main->purchaseStatisticsAction->trigger();
        QVERIFY(purchaseStatisticsWindow && purchaseStatisticsWindow->chartButton);
        QVERIFY(purchaseStatisticsWindow->compute(LineFilter{}, Grouping::Party));
        purchaseStatisticsWindow->chartButton->click();
        StatisticsChart *chart = chartOf(s.main.get());
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), u"采购统计图表"_s);
        // Grouped by supplier: 乙厂 300 first, then 甲厂 100 + 50 = 150, over two days.
        QCOMPARE(groups(chart->figures()), u"乙厂 300,甲厂 150"_s);
        QCOMPARE(chart->figures().periods.size(), 2);
        QVERIFY(chart->subtitleLabel->text().endsWith(u"按厂商分组"_s));
    }
};

ODV_TEST(StatisticsChartTest)
#include "tst_statisticschart.moc"
