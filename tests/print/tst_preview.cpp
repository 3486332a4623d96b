/*
 * Tests PrintPreviewWindow over a Report built by a local Fixture: a dataset of numbered rows
 * printed on an A6 page with a column header, one detail line per row and a page footer. Each test
 * builds a window on that report and drives its page, zoom, setup, print and close controls
 * directly, or through ModalDriver when it runs modally. Printers::setTestOutput sends printing to
 * a PDF file so the printed pages can be compared with printToPdf, and cleanup clears it after
 * each test.
 */
#include "Fixture.h"
#include "PrintTestSupport.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/ListLayout.h"
#include "print/Printers.h"
#include "print/Report.h"
#include "print/PrintPreviewWindow.h"
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Three A6 pages of rows.
struct Fixture {
    // Members initialise in declaration order; ds needs db's connection, so db must come first.
    TestDb db;
    Dataset ds{&db.dm()->connection, u"AQtest1"_s};
    Report report;
    // The A6 page leaves 128.5 mm between the margins. Minus 8 mm of header and 5 mm of footer,
    // that is 115.5 mm, or 19 rows of 6 mm per page. So 50 rows give 19 + 19 + 12 over three
    // pages, and 3 rows give one page.
    Fixture(int rows = 50)
    {
        QStringList parts;
        for (int i = 1; i <= rows; ++i)
            parts << u"SELECT 'r%1' AS mc"_s.arg(i, 3, 10, QChar(u'0'));
        ds.reopen(parts.join(u" UNION ALL "_s));
        report.setPage(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
        report.band(ReportBand::ColumnHeader).setHeight(8).label(u"L1"_s, {0, 0, 85, 8}, u"名称"_s);
        report.band(ReportBand::Detail).setHeight(6).data(u"D1"_s, {0, 0, 85, 6}, u"mc"_s);
        report.band(ReportBand::PageFooter).setHeight(5).pageNumber(u"p"_s, {0, 0, 85, 5}, u"第 %1 页"_s);
        report.setDataset(&ds);
        // This title becomes the window title.
        report.setTitle(u"打印预览"_s);
    }
};
} // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, so a printer output set by one test does not reach the next.
    void cleanup() { Printers::setTestOutput({}); }

    // Opened maximised at 100 % on page 1 of all pages; the buttons page through without
    // leaving the report.
    void pagesThrough()
    {
        Fixture f;
        PrintPreviewWindow w(&f.report);
        w.show();
        QCOMPARE(w.windowTitle(), u"打印预览"_s);
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.preview->zoomMode(), QPrintPreviewWidget::CustomZoom);
        QCOMPARE(w.preview->zoomFactor(), 1.0);
        QCOMPARE(w.pageCount(), 3);
        QCOMPARE(w.preview->pageCount(), 3);
        // All pages are rendered by the time the window is shown, so progress stands at 100.
        QCOMPARE(w.progressBar->value(), 100);
        QStringList seen;
        auto press = [&](QToolButton *b) {
            b->click();
            seen << w.pageText();
        };
        seen << w.pageText();
        // Pressing previous on the first page stays on page 1, as pressing next on the last page
        // stays on page 3.
        press(w.previousPageButton);   // already on the first page
        press(w.nextPageButton);
        press(w.nextPageButton);
        press(w.nextPageButton);   // already on the last page
        press(w.previousPageButton);
        press(w.lastPageButton);
        press(w.firstPageButton);
        QCOMPARE(seen, (QStringList{u" 第 1 页 共 3 页"_s, u" 第 1 页 共 3 页"_s, u" 第 2 页 共 3 页"_s,
                                    u" 第 3 页 共 3 页"_s, u" 第 3 页 共 3 页"_s, u" 第 2 页 共 3 页"_s,
                                    u" 第 3 页 共 3 页"_s, u" 第 1 页 共 3 页"_s}));
        // The status bar's last label carries the same text as pageText.
        QCOMPARE(w.statusBar->findChildren<QLabel *>().last()->text(), u" 第 1 页 共 3 页"_s);
    }

    void onePage()
    {
        Fixture f(3);
        PrintPreviewWindow w(&f.report);
        // The window is never shown here; the page text is already set on construction.
        QCOMPARE(w.pageText(), u" 第 1 页 共 1 页"_s);
        w.nextPageButton->click();
        w.lastPageButton->click();
        QCOMPARE(w.pageText(), u" 第 1 页 共 1 页"_s);
    }

    void zoomMenu()
    {
        Fixture f;
        PrintPreviewWindow w(&f.report);
        w.show();
        // Clicking the zoom button pops up the zoom menu.
        QTest::mouseClick(w.zoomButton, Qt::LeftButton);
        QVERIFY(w.zoomMenu->isVisible());
        QCOMPARE(w.zoomMenu->actions(), (QList<QAction *>{w.zoomWholePageItem, w.zoomPageWidthItem, w.zoomActualItem, w.zoomHalfItem}));
        // The menu is hidden so the actions below are triggered directly, not through the open
        // menu.
        w.zoomMenu->hide();
        w.zoomHalfItem->trigger();
        QCOMPARE(w.preview->zoomFactor(), 0.5);
        w.zoomWholePageItem->trigger();
        QCOMPARE(w.preview->zoomMode(), QPrintPreviewWidget::FitInView);
        w.zoomPageWidthItem->trigger();
        QCOMPARE(w.preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        w.zoomActualItem->trigger();
        QCOMPARE(w.preview->zoomMode(), QPrintPreviewWidget::CustomZoom);
        // The actual-size item returns to custom zoom at a factor of 1.0, undoing fit-in-view and
        // fit-to-width.
        QCOMPARE(w.preview->zoomFactor(), 1.0);
    }

    // Without a printer, setup and print warn and the window carries on.
    void noPrinter()
    {
        // The warning path can only be checked on a machine without a printer.
        if (Printers::available())
            QSKIP("this machine has a printer");
        Fixture f;
        MsgSpy msgs;
        ModalDriver modal;
        PrintPreviewWindow w(&f.report);
        w.show();
        w.setupButton->click();
        w.setupItem->trigger();
        w.printButton->click();
        // One warning each from the setup button, the setup item and the print button.
        QCOMPARE(msgs.texts(), QStringList(3, u"找不到打印机，请安装打印机！"_s));
        QCOMPARE(msgs.shown.front().kind, Msg::Warning);
        QCOMPARE(msgs.shown.front().title, u"警告"_s);
        QVERIFY(modal.opened.isEmpty());
        // print() also fails without a printer, independent of the window.
        QVERIFY(!f.report.print());
        QVERIFY(w.isVisible());
        // After the warnings, the window still pages normally.
        w.nextPageButton->click();
        QCOMPARE(w.pageText(), u" 第 2 页 共 3 页"_s);
    }

    // With a printer: the setup dialog, and printing gives the very pages of the PDF.
    void printsOnThePrinter()
    {
        Fixture f;
        const QString printed = f.db.dir() + u"/printer.pdf"_s;
        // Printing now goes to this file instead of a printer.
        Printers::setTestOutput(printed);
        ModalDriver modal;
        PrintPreviewWindow w(&f.report);
        w.show();
        QVERIFY(!QFile::exists(printed));   // previewing prints nothing
        w.setupButton->click();
        QCOMPARE(modal.opened, QStringList{u"PrintDialog"_s});
        w.printItem->trigger();
        QVERIFY(w.isVisible());
        const QString pdf = f.db.dir() + u"/file.pdf"_s;
        QVERIFY(f.report.printToPdf(pdf));
        const QStringList onPaper = PrintTest::pdfPages(printed);
        QCOMPARE(onPaper.size(), 3);
        QCOMPARE(onPaper, PrintTest::pdfPages(pdf));
        // mid(1, 19) skips the column header and takes the 19 rows of page 2, which run from r020
        // to r038 as the page arithmetic predicts.
        QCOMPARE(PrintTest::lines(onPaper[1]).mid(1, 19).first(), u"r020"_s);
        QCOMPARE(PrintTest::lines(onPaper[1]).mid(1, 19).last(), u"r038"_s);
        // Printing from a caller without the preview: the same pages, no dialog.
        QVERIFY(QFile::remove(printed));
        QVERIFY(f.report.print());
        QCOMPARE(PrintTest::pdfPages(printed), onPaper);
    }

    // The close button, its menu item and Esc close the window.
    void closes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("SB8") << 0;
        QTest::newRow("N23") << 1;
        QTest::newRow("Esc") << 2;
    }
    void closes()
    {
        QFETCH(int, how);
        Fixture f;
        ModalDriver modal;
        bool wasOpen = false;
        // This runs while the window is modal, so it can close the window from inside.
        modal.drivers.push_back([&](QDialog *d) {
            auto *w = qobject_cast<PrintPreviewWindow *>(d);
            wasOpen = w->isVisible();
            if (how == 0)
                w->closeButton->click();
            else if (how == 1)
                w->closeItem->trigger();
            else
                QTest::keyClick(w->preview, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        // With this hook, Report::preview opens the PrintPreviewWindow instead of the plain
        // preview.
        f.report.setPreviewHook(&PrintPreviewWindow::showReport);
        f.report.preview();
        QVERIFY(wasOpen);
        QCOMPARE(modal.opened, QStringList{u"TFdyPreview1"_s});
        QVERIFY(modal.drivers.empty());
    }

    // The sales statistics layout has no preview hook of its own: the engine's plain preview.
    void plainPreview()
    {
        TestDb db;
        // PreviewTest has no initTestCase, so the layouts are created here.
        createListLayouts();
        ModalDriver modal;
        int pages = 0;
        modal.drivers.push_back([&](QDialog *d) {
            auto *w = d->findChild<QPrintPreviewWidget *>();
            // -1 marks a dialog without a preview widget, keeping it apart from a widget with zero
            // pages.
            pages = w ? w->pageCount() : -1;
        });
        Dataset ds(&db.dm()->connection, u"AQtest1"_s);
        ds.reopen(u"SELECT '四件套' AS ppgg, '套' AS dw, 2 AS zsl, 398 AS zje, '' AS fenzu"_s);
        ListPrint job;
        job.dataset = &ds;
        QVERIFY(printList(salesStatisticsLayout, job));
        QCOMPARE(modal.opened, QStringList{u"PrintPreviewDialog"_s});
        QCOMPARE(pages, 1);
    }
};

ODV_TEST(PreviewTest)
#include "tst_preview.moc"
