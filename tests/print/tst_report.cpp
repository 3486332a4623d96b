#include "Fixture.h"
#include "PrintTestSupport.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/Report.h"

using namespace Qt::StringLiterals;

namespace {
// A small page (A6, 10 mm margins: 128.5 mm for the bands) so that a few dozen rows span pages.
void buildReport(Report &r)
{
    r.setPage(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    r.band(ReportBand::PageHeader).setHeight(8).label(u"head"_s, {0, 0, 85, 8}, u"每页抬头"_s, Qt::AlignCenter);
    r.band(ReportBand::Title).setHeight(8).label(u"title"_s, {0, 0, 85, 8}, u"首页标题"_s, Qt::AlignCenter);
    ReportBand &cols = r.band(ReportBand::ColumnHeader).setHeight(7);
    cols.label(u"L1"_s, {0, 0, 20, 7}, u"名称"_s);
    cols.label(u"L2"_s, {20, 0, 30, 7}, u"居中"_s, Qt::AlignCenter);
    cols.label(u"L3"_s, {50, 0, 35, 7}, u"金额"_s, Qt::AlignRight);
    cols.frame({0, 0, 85, 7});
    ReportBand &d = r.band(ReportBand::Detail).setHeight(6);
    d.data(u"D1"_s, {0, 0, 20, 6}, u"mc"_s);
    d.data(u"D2"_s, {20, 0, 30, 6}, u"bm"_s, Qt::AlignCenter);
    d.data(u"D3"_s, {50, 0, 35, 6}, u"je"_s, Qt::AlignRight);
    d.hline(6, 0, 85);
    r.band(ReportBand::Summary).setHeight(7).label(u"sum"_s, {0, 0, 85, 7}, u"合计完"_s);
    r.band(ReportBand::PageFooter).setHeight(5).pageNumber(u"page"_s, {45, 0, 40, 5}, u"第 %1 页"_s);
}

QString rowsSql(int n)
{
    QStringList parts;
    for (int i = 1; i <= n; ++i)
        parts << u"SELECT 'n%1' AS mc, 'b%1' AS bm, %2.5 AS je"_s.arg(i, 3, 10, QChar(u'0')).arg(i);
    return parts.join(u" UNION ALL "_s);
}
} // namespace

class ReportTest : public QObject {
    Q_OBJECT
private slots:
    // Page header and column header on every page, the title once, every row once and in
    // order, the summary after the last row, the footer with its number on every page; the
    // pages are announced in order as they are completed.
    void bandsAcrossPages()
    {
        TestDb db;
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        ds.reopen(rowsSql(40));
        ds.setCurrentIndex(7);
        Report r;
        buildReport(r);
        r.setDataset(&ds);
        QList<int> announced;
        QList<int> progress;
        connect(&r, &Report::pageAvailable, this, [&](int p) { announced << p; });
        connect(&r, &Report::progress, this, [&](int p) { progress << p; });
        const QString pdf = db.dir() + u"/r.pdf"_s;
        QVERIFY(r.printToPdf(pdf));

        // 128.5 mm: 8 + 8 + 7 + 16 rows of 6 + 5 on page 1, then 8 + 7 + 18 rows + 5.
        const QStringList pages = PrintTest::pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(announced, (QList<int>{1, 2, 3}));
        QCOMPARE(r.pagesRendered(), 3);
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(ds.currentIndex(), 7);

        int next = 1;
        QList<int> perPage;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList ls = PrintTest::lines(pages[p]);
            QCOMPARE(ls.first(), u"每页抬头"_s);
            int at = 1;
            if (p == 0)
                QCOMPARE(ls.at(at++), u"首页标题"_s);
            QCOMPARE(ls.at(at++), u"名称 居中 金额"_s);
            QCOMPARE(QString(ls.last()).remove(u' '), u"第%1页"_s.arg(p + 1));
            int rows = 0;
            for (; at < ls.size() - 1 && ls.at(at).startsWith(u'n'); ++at, ++rows, ++next)
                QCOMPARE(ls.at(at), u"n%1 b%1 %2.5"_s.arg(next, 3, 10, QChar(u'0')).arg(next));
            perPage << rows;
            if (p == pages.size() - 1)
                QCOMPARE(ls.at(at++), u"合计完"_s);
            QCOMPARE(at, ls.size() - 1);
        }
        QCOMPARE(perPage, (QList<int>{16, 18, 6}));
    }

    // A value longer than its box is cut at the box; the neighbour stays whole; NULL prints
    // nothing; right and centred texts sit against their edge and in their middle.
    void textsStayInTheirBoxes()
    {
        TestDb db;
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        ds.reopen(u"SELECT 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789' AS mc, 'mid' AS bm, 12.5 AS je "
                  u"UNION ALL SELECT NULL, NULL, NULL UNION ALL SELECT '床品四件套', 'x', -3"_s);
        Report r;
        buildReport(r);
        r.setDataset(&ds);
        const QString pdf = db.dir() + u"/clip.pdf"_s;
        QVERIFY(r.printToPdf(pdf));
        const QList<PrintTest::Word> words = PrintTest::pdfWords(pdf);
        auto find = [&](const QString &prefix) {
            for (const auto &w : words)
                if (w.text.startsWith(prefix))
                    return w;
            return PrintTest::Word{};
        };
        const PrintTest::Word longName = find(u"ABC"_s);
        QVERIFY(longName.text.size() > 3);
        QVERIFY(longName.text.size() < 36);                 // cut off …
        QVERIFY(longName.right <= 10 + 20 + 0.2);           // … at its box (left margin 10 mm)
        QVERIFY(longName.left >= 10 - 0.2);
        const PrintTest::Word mid = find(u"mid"_s);
        QVERIFY(qAbs((mid.left + mid.right) / 2 - (10 + 35)) < 0.5);
        const PrintTest::Word amount = find(u"12.5"_s);
        QVERIFY(qAbs(amount.right - (10 + 85)) < 0.5);
        QVERIFY(find(u"-3"_s).text == u"-3"_s);
        QCOMPARE(find(u"床品四件套"_s).text, u"床品四件套"_s);
        // The NULL row prints as an empty line between the two others.
        const QStringList ls = PrintTest::lines(PrintTest::pdfPages(pdf).value(0));
        const int first = int(ls.indexOf(QRegularExpression(u"^ABC.*"_s)));
        QVERIFY(first > 0);
        QVERIFY(ls.at(first + 1).startsWith(u"床品四件套"_s));
    }

    // A dataset that is closed, or none, prints the page with its headers and summary.
    void closedOrMissingDataset()
    {
        TestDb db;
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        Report r;
        buildReport(r);
        for (Dataset *d : {&ds, static_cast<Dataset *>(nullptr)}) {
            r.setDataset(d);
            const QString pdf = db.dir() + u"/empty.pdf"_s;
            QVERIFY(r.printToPdf(pdf));
            const QStringList pages = PrintTest::pdfPages(pdf);
            QCOMPARE(pages.size(), 1);
            QCOMPARE(PrintTest::lines(pages[0]).mid(0, 4),
                     (QStringList{u"每页抬头"_s, u"首页标题"_s, u"名称 居中 金额"_s, u"合计完"_s}));
        }
        // A dataset freed while bound is simply gone.
        {
            Dataset gone(&db.dm()->connection, u"AQgone1"_s);
            gone.reopen(rowsSql(2));
            r.setDataset(&gone);
        }
        QVERIFY(r.printToPdf(db.dir() + u"/gone.pdf"_s));
        QCOMPARE(r.dataset(), nullptr);
    }

    void unwritableFile()
    {
        Report r;
        buildReport(r);
        QVERIFY(!r.printToPdf(u"/nonexistent-folder/x.pdf"_s));
        QCOMPARE(r.pagesRendered(), 0);
    }
};

ODV_TEST(ReportTest)
#include "tst_report.moc"
