/*
 * Tests the list print layouts that createListLayouts builds. Each named layout is filled from a
 * Dataset through a ListPrint job by fillList, printed to PDF, and the PDF text is read back page
 * by page to check the title, column headers, rows, totals and page numbers. The layouts are built
 * once and shared by every test, so each fillList must replace the previous job's titles, bindings
 * and totals. printList adds guards against a closed or empty dataset before it opens the layout's
 * own preview window, which the tests answer through ModalDriver.
 */
#include "Fixture.h"
#include "PrintTestSupport.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/ListLayout.h"
#include "print/Report.h"
#include "print/ReportItem.h"
#include "print/PrintPreviewWindow.h"

using namespace Qt::StringLiterals;

namespace {
// "SELECT 'a' AS f1, 'b' AS f2 UNION ALL SELECT …": any fields, rows in the given order.
QString literalSelect(const QStringList &fields, const QList<QStringList> &rows)
{
    QStringList parts;
    for (const QStringList &r : rows) {
        QStringList cols;
        // Each row becomes one SELECT whose columns carry the layout's field names; r.value(i)
        // gives empty text when a row has fewer values than there are fields.
        for (int i = 0; i < fields.size(); ++i)
            cols << u"'%1' AS %2"_s.arg(r.value(i), fields[i]);
        parts << u"SELECT "_s + cols.join(u", "_s);
    }
    // With fields {a, b} and rows {{x, y}, {z, w}}, the result is "SELECT 'x' AS a, 'y' AS b UNION
    // ALL SELECT 'z' AS a, 'w' AS b"; UNION ALL keeps the rows in the order given. No rows gives
    // an empty string.
    return parts.join(u" UNION ALL "_s);
}

// A linear search by objectName; nullptr when no layout matches, which the caller turns into a
// QVERIFY failure.
ListLayout *layoutNamed(const QString &name)
{
    for (ListLayout *l : listLayouts())
        if (l->objectName() == name)
            return l;
    return nullptr;
}
} // namespace

class ListLayoutsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all test functions, so every data row and test uses the same layout
    // objects.
    void initTestCase() { createListLayouts(); }

    // Every layout over a two-page list: the shop's title and the column titles on each
    // page, every row in order with each value under its own column, the caller's totals
    // after the last row, and the page number on every page.
    void printsTheList_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("summary");   // the summary label and the totals, left to right
        // The layout's object name serves both as the row tag and as the "layout" value.
        auto row = [](const char *l, const QString &t, const QStringList &h, const QStringList &s) {
            QTest::newRow(l) << QString::fromLatin1(l) << t << h << s;
        };
        // An empty summary means the layout prints no totals line.
        row("TFdyghs1", u"厂商信息表"_s, {u"名称"_s, u"联系人"_s, u"联系方式"_s, u"联系地址"_s}, {});
        row("TFdykh1", u"会员信息表"_s, {u"卡号"_s, u"姓名"_s, u"性别"_s, u"等级"_s, u"折扣"_s, u"联系方式"_s}, {});
        // The first summary entry is the label; the rest become job.totals.
        row("TFdyzp1", u"赠品库存表"_s, {u"编码"_s, u"赠品名称"_s, u"单位"_s, u"库存数量"_s, u"所需积分"_s},
            {u"总计"_s, u"101.5"_s});
        row("TFdysp1", u"商品价格表"_s, {u"编码"_s, u"类别"_s, u"商品名称"_s, u"单位"_s, u"销售单价"_s}, {});
        row("TFdykc1", u"商品库存表"_s,
            {u"编码"_s, u"商品名称"_s, u"单位"_s, u"库存数量"_s, u"库存单价"_s, u"库存金额"_s},
            {u"总计"_s, u"101.5"_s, u"2202.25"_s});
        row("TFdydui1", u"兑换赠品明细表"_s,
            {u"日期"_s, u"编码"_s, u"赠品名称"_s, u"单位"_s, u"数量"_s, u"会员卡号"_s, u"会员姓名"_s},
            {u"总计"_s, u"101.5"_s});
        row("TFdycgfx1", u"采购明细表"_s,
            {u"日期"_s, u"编码"_s, u"商品名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"金额"_s},
            {u"总计"_s, u"101.5"_s, u"2202.25"_s});
        row("TFdyyffx1", u"采购应付明细表"_s, {u"日期"_s, u"单号"_s, u"厂商"_s, u"经办人"_s, u"应付款"_s},
            {u"总计"_s, u"101.5"_s});
        row("TFdyfkfx1", u"采购付款明细表"_s, {u"日期"_s, u"单号"_s, u"厂商"_s, u"经办人"_s, u"付款"_s},
            {u"总计"_s, u"101.5"_s});
        row("TFdyszfx1", u"其他收支明细表"_s,
            {u"日期"_s, u"类别"_s, u"项目"_s, u"收入额"_s, u"支出额"_s, u"经办人"_s},
            {u"总计"_s, u"101.5"_s, u"2202.25"_s});
        row("TFdyxsgl1", u"销售单据明细表"_s,
            {u"日期"_s, u"单号"_s, u"会员卡号"_s, u"会员姓名"_s, u"合计数量"_s, u"合计金额"_s},
            {u"总计"_s, u"101.5"_s, u"2202.25"_s});
        // This label holds full-width blanks, which the comparison below normalises.
        row("TFdycgtj1", u"采购统计表"_s, {u"商品名称"_s, u"单位"_s, u"采购数量"_s, u"采购金额"_s, u"分组"_s},
            {u"总　　计"_s, u"101.5"_s, u"2202.25"_s});
        row("TFdyxstj1", u"销售统计表"_s, {u"商品名称"_s, u"单位"_s, u"销售数量"_s, u"销售金额"_s, u"分组"_s},
            {u"总　　计"_s, u"101.5"_s, u"2202.25"_s});
        row("TFdyxstj2", u"员工提成表"_s, {u"员工"_s, u"销售提成额"_s, u"金额提成额"_s, u"总提成额"_s},
            {u"总计"_s, u"101.5"_s, u"2202.25"_s, u"7.7"_s});
    }
    void printsTheList()
    {
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, summary);
        TestDb db;
        // The shop name set here prefixes every page title, which is checked below.
        db.exec(u"UPDATE danwei SET mcdy='好梦家纺'"_s);
        DM1->shopInfo->close();   // the print opens it again when closed

        ListLayout *l = layoutNamed(layout);
        QVERIFY(l);
        // Fourteen layouts, one per data row, so every layout is printed once.
        QCOMPARE(listLayouts().size(), 14);
        QStringList fields;
        // Fields are taken in design order, so column c of the layout receives value c.
        for (const auto &c : l->design().columns)
            fields << c.field;
        // c<column>r<row>: says which row and which column a printed value came from.
        const int rows = 60;
        QList<QStringList> data;
        for (int r = 1; r <= rows; ++r) {
            QStringList v;
            for (int c = 1; c <= fields.size(); ++c)
                v << u"c%1r%2"_s.arg(c).arg(r, 3, 10, QChar(u'0'));
            data << v;
        }
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        ds.reopen(literalSelect(fields, data));

        ListPrint job;
        job.dataset = &ds;
        // mid(1) drops the label; on an empty summary it yields no totals.
        job.totals = summary.mid(1);
        // Statistics layouts then print their grouping column, which their headers list last.
        job.groupingShown = true;
        fillList(l, job);
        // The report's title is the same preview title for every layout, not the list's own title.
        QCOMPARE(l->report->title(), u"打印预览"_s);
        const QString pdf = db.dir() + u"/list.pdf"_s;
        QVERIFY(l->report->printToPdf(pdf));

        const QStringList pages = PrintTest::pdfPages(pdf);
        // Sixty rows must fill exactly two pages for every layout.
        QCOMPARE(pages.size(), 2);
        int expected = 1;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList ls = PrintTest::lines(pages[p]);
            QCOMPARE(ls.first(), u"好梦家纺"_s + title);
            QCOMPARE(ls.at(1).split(u' '), headers);
            QCOMPARE(ls.last(), u"（%1"_s.arg(p + 1));   // the full-width parenthesis right before the number
            // Only the lines between the column headers and the page number can hold rows. Lines
            // not starting with "c1r" (the summary) are skipped, and expected runs on across
            // pages, so page 2 must continue where page 1 stopped.
            for (const QString &line : ls.mid(2, ls.size() - 3)) {
                if (!line.startsWith(u"c1r"_s))
                    continue;
                QStringList want;
                for (int c = 1; c <= fields.size(); ++c)
                    want << u"c%1r%2"_s.arg(c).arg(expected, 3, 10, QChar(u'0'));
                QCOMPARE(line.split(u' '), want);
                ++expected;
            }
        }
        // expected ends at 61 only if all 60 rows were printed once each and in order.
        QCOMPARE(expected, rows + 1);
        const QStringList last = PrintTest::lines(pages.last());
        // The summary sits just above the page-number line on the last page.
        const QString sumLine = last.at(last.size() - 2);
        if (summary.isEmpty()) {
            // Without totals, that line is the last data row.
            QVERIFY(sumLine.startsWith(u"c1r060"_s));
        } else {
            QString label = summary.first();
            label.replace(u'　', u' ');   // pdftotext gives the full-width blanks as plain ones
            QCOMPARE(sumLine, (QStringList{label.simplified()} + summary.mid(1)).join(u' '));
        }
    }

    // The shared layouts take each caller's titles and bindings for that print only.
    void adaptationsLastOnePrint()
    {
        TestDb db;
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        // One row carries fields for both the receivable and the payable bindings, so the same
        // dataset serves both prints.
        ds.reopen(u"SELECT '2026-01-02' AS rq, 'YS202601020001' AS dh, '张丽' AS hymc, '供货甲' AS ghs, "
                  u"'李强' AS jsr, 35.5 AS qk"_s);
        ListPrint receivables;
        receivables.dataset = &ds;
        receivables.title = u"销售应收明细表"_s;
        // Titles are keyed by label name and override only those labels; fields rebind a data item
        // to another column.
        receivables.titles = {{u"QRL3"_s, u"顾客"_s}, {u"QRL4"_s, u"应收款"_s}};
        receivables.fields = {{u"QRD3"_s, u"hymc"_s}};
        receivables.totals = {u"35.5"_s};
        fillList(debtsLayout, receivables);
        const QString pdf = db.dir() + u"/ys.pdf"_s;
        QVERIFY(debtsLayout->report->printToPdf(pdf));
        QStringList ls = PrintTest::lines(PrintTest::pdfPages(pdf).value(0));
        // No shop name is set here, so the title uses the test database's default name.
        QCOMPARE(ls.at(0), u"示例家纺店销售应收明细表"_s);
        QCOMPARE(ls.at(1), u"日期 单号 顾客 应收款 应付款"_s);
        // The third column shows hymc because of the QRD3 binding.
        QCOMPARE(ls.at(2), u"2026-01-02 YS202601020001 张丽 李强 35.5"_s);
        QCOMPARE(ls.at(3), u"总计 35.5"_s);

        ListPrint payables;
        payables.dataset = &ds;
        payables.title = u"采购应付明细表"_s;
        // A job with no titles, fields or totals; the checks below show the earlier overrides
        // lasted for one print only.
        fillList(debtsLayout, payables);
        QVERIFY(debtsLayout->report->printToPdf(pdf));
        ls = PrintTest::lines(PrintTest::pdfPages(pdf).value(0));
        QCOMPARE(ls.at(1), u"日期 单号 厂商 经办人 应付款"_s);
        // The third column is back on its design field.
        QCOMPARE(ls.at(2), u"2026-01-02 YS202601020001 供货甲 李强 35.5"_s);
        QCOMPARE(ls.at(3), u"总计"_s);   // no totals given this time
    }

    // The statistics print their grouping column only when the window's grid shows it.
    void groupingColumnFollowsTheGrid()
    {
        TestDb db;
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        ds.reopen(u"SELECT '四件套' AS ppgg, '套' AS dw, 3 AS zsl, 597 AS zje, '床品组' AS fenzu"_s);
        ListPrint job;
        job.dataset = &ds;
        job.totals = {u"3"_s, u"597"_s};
        // Hidden grouping drops both the header and the value of the grouping column.
        job.groupingShown = false;
        fillList(purchaseStatisticsLayout, job);
        const QString pdf = db.dir() + u"/tj.pdf"_s;
        QVERIFY(purchaseStatisticsLayout->report->printToPdf(pdf));
        QStringList ls = PrintTest::lines(PrintTest::pdfPages(pdf).value(0));
        QCOMPARE(ls.at(1), u"商品名称 单位 采购数量 采购金额"_s);
        QCOMPARE(ls.at(2), u"四件套 套 3 597"_s);

        job.groupingShown = true;
        // groupingTitle replaces the grouping column's header text.
        job.groupingTitle = u"类别"_s;
        fillList(purchaseStatisticsLayout, job);
        QVERIFY(purchaseStatisticsLayout->report->printToPdf(pdf));
        ls = PrintTest::lines(PrintTest::pdfPages(pdf).value(0));
        QCOMPARE(ls.at(1), u"商品名称 单位 采购数量 采购金额 类别"_s);
        QCOMPARE(ls.at(2), u"四件套 套 3 597 床品组"_s);
    }

    // The print button: the guards, then the layout's own preview window.
    void printButton()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        ListPrint job;
        job.dataset = &ds;
        // The dataset was never opened and the job sets no notOpenText, so the default warning
        // appears.
        QVERIFY(!printList(giftListLayout, job));
        job.notOpenText = u"数据表未打开，请先统计！"_s;
        // The job's own text is used for the closed-dataset warning.
        QVERIFY(!printList(giftListLayout, job));
        ds.reopen(u"SELECT txm, ppgg, dw, sl, jfjs FROM zp"_s);
        // The dataset is open but zp is empty, which gives the no-data warning.
        QVERIFY(!printList(giftListLayout, job));
        QCOMPARE(msgs.texts(), (QStringList{u"数据表未打开，请先查询！"_s, u"数据表未打开，请先统计！"_s,
                                            u"没有数据可打印，请先查询！"_s}));
        QCOMPARE(msgs.shown.front().title, u"警告"_s);
        // None of the refusals opened a dialog.
        QVERIFY(modal.opened.isEmpty());

        db.exec(u"INSERT INTO zp (txm,ppgg,dw,sl,jfjs) VALUES ('Z01','保温杯','个',12,300)"_s);
        // refresh rereads the query so the inserted gift row is listed.
        ds.refresh();
        int pages = 0;
        QString text;
        // Runs when the preview opens modally; reject closes it so printList can return.
        modal.drivers.push_back([&](QDialog *d) {
            auto *w = qobject_cast<PrintPreviewWindow *>(d);
            QVERIFY(w);
            pages = w->pageCount();
            text = w->pageText();
            d->reject();
        });
        job.totals = {u"12"_s};
        QVERIFY(printList(giftListLayout, job));
        QCOMPARE(modal.opened, QStringList{u"TFdyPreview1"_s});
        QCOMPARE(pages, 1);
        // One gift row gives a single page.
        QCOMPARE(text, u" 第 1 页 共 1 页"_s);
    }
};

ODV_TEST(ListLayoutsTest)
#include "tst_layouts.moc"
