/*
 * Tests goods labels: which barcode kind a code gets, label sheets printed to PDF and read back,
 * which label settings fit the paper, how many labels purchase lines give, and the label buttons
 * of the goods and purchase lists. Printed pages are checked twice: `decoded` rasterises the PDF
 * and scans every barcode with zbarimg, and the PrintTest helpers read the text layer with
 * pdftotext. The window tests answer each modal dialog through `ModalDriver` and then read the
 * settings kept in the `danwei` table. `Shown` keeps a list window open for one test and closes it
 * at the end.
 */
#include "Fixture.h"
#include "PrintTestSupport.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/GoodsListWindow.h"
#include "print/Barcode.h"
#include "print/LabelSetup.h"
#include "print/LabelSheet.h"
#include "print/Report.h"
#include "stock/PurchaseListWindow.h"
#include "ui/DbGrid.h"
#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Renders each page of the PDF and reads every barcode on it back, in page order, as the
// reader names them ("EAN-13:6901234567892").
QStringList decoded(const QString &pdf, const QString &dir)
{
    // Renders every page at 600 dpi in grey to dir/page-<n>.png; a timeout or a non-zero exit
    // returns a single "pdftoppm failed" entry, so the comparison fails and shows why.
    QProcess render;
    render.start(u"pdftoppm"_s, {u"-r"_s, u"600"_s, u"-gray"_s, u"-png"_s, pdf, dir + u"/page"_s});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {u"pdftoppm failed"_s};
    // Name order is page order as long as the page numbers in the file names have the same width.
    QStringList pages = QDir(dir).entryList({u"page*.png"_s}, QDir::Files, QDir::Name);
    QStringList out;
    for (const QString &page : pages) {
        QProcess zbar;
        // -q drops zbarimg's summary, so only "SYMBOLOGY:data" lines remain; several codes on one
        // page end up as several lines in one entry.
        zbar.start(u"zbarimg"_s, {u"-q"_s, dir + u'/' + page});
        zbar.waitForFinished(120000);
        const QString text = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
        // An empty scan becomes a marker naming the page, so a missing barcode shows which page it
        // was on.
        out << (text.isEmpty() ? u"(nothing on "_s + page + u')' : text);
    }
    return out;
}

// Holds a shown window through a QPointer: if the window is destroyed first, the pointer becomes
// null and the destructor skips close().
template <class T>
struct Shown {
    QPointer<T> w;
    explicit Shown(T *window) : w(window) { w->show(); }
    ~Shown()
    {
        if (w)
            w->close();
        // Runs pending deleteLater deletions now, so a window deleted on close is gone before the
        // next test builds its fixtures.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    T *operator->() const { return w.data(); }
};
} // namespace

// Goods labels: the barcode libzint makes (read back by a scanner program from the
// printed page), the sheet, the labels of the goods and purchase lists, and the settings.
class LabelsTest : public QObject {
    Q_OBJECT
private slots:
    void ean13OrCode128_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ean13");
        QTest::newRow("valid") << u"6901234567892"_s << true;
        QTest::newRow("another") << u"4006381333931"_s << true;
        // Differs from "valid" only in the last digit, so isEan13 must check the check digit and
        // not just the length.
        QTest::newRow("wrong check digit") << u"6901234567890"_s << false;
        QTest::newRow("twelve digits") << u"690123456789"_s << false;
        QTest::newRow("fourteen digits") << u"69012345678920"_s << false;
        QTest::newRow("a letter") << u"69012345678X2"_s << false;
        // Thirteen full-width digits do not count; only ASCII digits make an EAN-13.
        QTest::newRow("full-width digits") << u"６９０１２３４５６７８９２"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void ean13OrCode128()
    {
        QFETCH(QString, code);
        QFETCH(bool, ean13);
        QCOMPARE(Barcode::isEan13(code), ean13);
        // Every code that is not a valid EAN-13 falls back to Code 128, the empty code included.
        QCOMPARE(Barcode::kindFor(code), ean13 ? Barcode::Kind::Ean13 : Barcode::Kind::Code128);
    }

    // Printed one label per page, each code comes back from the picture of its page as
    // the symbology it should be.
    void printedCodesReadBack()
    {
        TestDb db;
        QTemporaryDir dir;
        const QList<LabelSheet::Label> labels{{u"纯棉枕套"_s, u"个"_s, u"12.30"_s, u"6901234567892"_s},
                                              {u"毛巾"_s, u"条"_s, u"10.00"_s, u"AB-12345/x"_s},
                                              {u"蚕丝被"_s, u"床"_s, u"50.00"_s, u"6901234567890"_s}};
        LabelSheet::Settings s;
        // One label per page: the page is sized to the label and not to A4.
        s.onePerPage = true;
        Report report;
        LabelSheet::prepare(report, s, labels);
        const QString pdf = dir.filePath(u"labels.pdf"_s);
        QVERIFY(report.printToPdf(pdf));
        QCOMPARE(report.pagesRendered(), 3);
        // The code with the wrong check digit still prints, as Code 128 with its text unchanged.
        QCOMPARE(decoded(pdf, dir.path()), (QStringList{u"EAN-13:6901234567892"_s, u"CODE-128:AB-12345/x"_s,
                                                        u"CODE-128:6901234567890"_s}));
        const QStringList pages = PrintTest::pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        QVERIFY2(pages[0].contains(u"纯棉枕套"_s) && pages[0].contains(u"￥12.30"_s) && pages[0].contains(u"单位：个"_s),
                 qPrintable(pages[0]));
        // The page is the label: 40 × 30 mm, 113.4 × 85 points.
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        info.waitForFinished(60000);
        const QString pageInfo = QString::fromUtf8(info.readAllStandardOutput());
        // 40 mm × 72/25.4 = 113.4 pt and 30 mm gives 85.04 pt; pdfinfo shows these as 113 x 85.
        QVERIFY2(pageInfo.contains(u"Page size:       113 x 85 pts"_s), qPrintable(pageInfo));
    }

    // On A4: rows × columns per sheet, the rest on the next sheet.
    void sheetsOfRowsAndColumns()
    {
        TestDb db;
        QList<LabelSheet::Label> labels;
        for (int i = 1; i <= 33; ++i)
            labels << LabelSheet::Label{u"商品%1"_s.arg(i), u"件"_s, u"%1.00"_s.arg(i), u"C%1"_s.arg(i)};
        // 4 columns × 8 rows = 32 labels per A4 sheet, so label 33 is alone on the second page.
        LabelSheet::Settings s;   // 40 × 30, 4 × 8
        Report report;
        LabelSheet::prepare(report, s, labels);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"a4.pdf"_s);
        QVERIFY(report.printToPdf(pdf));
        const QStringList pages = PrintTest::pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(u"商品32"_s) && pages[0].contains(u"￥32.00"_s));
        QVERIFY(!pages[0].contains(u"商品33"_s));
        QVERIFY(pages[1].contains(u"商品33"_s));
    }

    void settingsThatDoNotFit_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("one");
        QTest::addColumn<bool>("fits");
        QTest::newRow("the defaults") << 40.0 << 30.0 << 2.0 << 4 << 8 << false << true;
        // 4 × 48.5 + 3 gaps × 2 = 200.0 mm across fits; 48.6 gives 200.4 mm and does not. Down the
        // page, 8 × 35 + 7 × 2 = 294 mm is too tall, while the defaults give 254 mm.
        QTest::newRow("just 200 mm across") << 48.5 << 30.0 << 2.0 << 4 << 8 << false << true;
        QTest::newRow("too wide") << 48.6 << 30.0 << 2.0 << 4 << 8 << false << false;
        QTest::newRow("too tall") << 40.0 << 35.0 << 2.0 << 4 << 8 << false << false;
        QTest::newRow("any size on a label printer") << 100.0 << 150.0 << 2.0 << 4 << 8 << true << true;
        // Even on a label printer, where paper size is no limit, a 9 mm wide label is rejected.
        QTest::newRow("too small") << 9.0 << 30.0 << 2.0 << 1 << 1 << true << false;
    }
    void settingsThatDoNotFit()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, gap);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, one);
        QFETCH(bool, fits);
        // Aggregate order: width, height, gap, columns, rows, one per page.
        LabelSheet::Settings s{width, height, gap, columns, rows, one};
        QCOMPARE(s.misfit().isEmpty(), fits);
    }

    // Purchase lines: as many labels as the quantity (a part counts whole), none for returns,
    // at the goods' sale price.
    void purchaseLines()
    {
        TestDb db;
        // Two goods rows share the code 6901; the labels expect 12.30, the sale price of the first
        // row.
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,xj) VALUES ('6901','纯棉枕套','个',12.3),('6901','纯棉枕套','个',99),"
                u"('6902','蚕丝被','床',50)"_s);
        db.exec(u"INSERT INTO cgfx (shbj,rq,txm,ppgg,dw,sl,jg,je) VALUES ('已审核','2026-01-01','6901','纯棉枕套','个',3,7,21),"
                u"('已审核','2026-01-01','6902','蚕丝被','床',2.5,30,75),('已审核','2026-01-01','6902','蚕丝被','床',-1,30,-30),"
                u"('已审核','2026-01-01','6901','纯棉枕套','个',0,7,0),('已审核','2026-01-01','7777','无此商品','件',1,1,1)"_s);
        Dataset *lines = db.dm()->purchases;
        lines->reopen(u"SELECT * FROM cgfx ORDER BY id"_s);
        const QList<int> all{0, 1, 2, 3, 4};
        // 3 labels for quantity 3, 3 for 2.5 (the part counts whole), 0 for the −1 return, 0 for
        // quantity 0, and 1 for the unknown goods 7777: 7 in all.
        QCOMPARE(LabelSheet::purchaseLabelCount(*lines, all), 7);
        const QList<LabelSheet::Label> labels = LabelSheet::purchaseLabels(*db.dm(), *lines, all);
        QCOMPARE(labels.size(), 7);
        QCOMPARE(labels.count(LabelSheet::Label{u"纯棉枕套"_s, u"个"_s, u"12.30"_s, u"6901"_s}), 3);
        QCOMPARE(labels.count(LabelSheet::Label{u"蚕丝被"_s, u"床"_s, u"50.00"_s, u"6902"_s}), 3);
        // Goods missing from sp still get a label with the line's name and unit, but with an empty
        // price.
        QCOMPARE(labels.last(), (LabelSheet::Label{u"无此商品"_s, u"件"_s, QString(), u"7777"_s}));
        // Only rows 1 and 2: 3 for quantity 2.5 and none for the return.
        QCOMPARE(LabelSheet::purchaseLabelCount(*lines, {1, 2}), 3);
    }

    // The goods list: the selected rows, the setup kept in the shop settings, the preview.
    void goodsListButton()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,xj) VALUES ('6901234567892','纯棉枕套','个',12.3),('6902','蚕丝被','床',50),"
                u"('6903','毛巾','条',10)"_s);
        Shown<GoodsListWindow> list(new GoodsListWindow);
        QVERIFY(list->labelsButton);
        QCOMPARE(list->labelsButton->text(), u"打印标签"_s);
        auto *bar = qobject_cast<QBoxLayout *>(list->toolPanel->layout());
        // The labels button sits directly before the print button in the tool panel.
        QCOMPARE(bar->indexOf(list->labelsButton) + 1, bar->indexOf(list->printButton));
        QCOMPARE(ListWindow::countOf(list->dataset()), 3);
        QItemSelectionModel *sel = list->grid->selectionModel();
        // Selects rows 0 and 2, so the dialog offers 2 selected rows out of 3 shown.
        sel->select(list->grid->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sel->select(list->grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        // This driver handles the setup dialog. The driver pushed to the front inside it handles
        // the preview opened by the second preview click, as modal.opened confirms.
        modal.drivers.push_back([&](QDialog *d) {
            auto *dlg = qobject_cast<LabelSetup *>(d);
            QVERIFY(dlg);
            QVERIFY(dlg->selectedRowsRadio->isChecked());
            QCOMPARE(dlg->selectedRowsRadio->text(), u"选中的 2 行"_s);
            QCOMPARE(dlg->shownRowsRadio->text(), u"显示的全部 3 行"_s);
            QCOMPARE(dlg->labelCountLabel->text(), u"共 2 张标签"_s);
            QCOMPARE(dlg->widthSpin->value(), 40.0);
            dlg->shownRowsRadio->setChecked(true);
            QCOMPARE(dlg->labelCountLabel->text(), u"共 3 张标签"_s);
            dlg->selectedRowsRadio->setChecked(true);
            dlg->columnsSpin->setValue(5);
            dlg->widthSpin->setValue(45);
            // 5 × 45 + 4 × 2 = 233 mm exceeds the A4 width; the dialog shows the message and stays
            // open.
            dlg->previewButton->click();   // five of 45 mm do not fit across A4
            QVERIFY2(msgs.last().startsWith(u"A4纸排不下5列标签"_s), qPrintable(msgs.last()));
            QVERIFY(dlg->isVisible());
            // Now 3 × 45 + 2 × 3 = 141 mm across and 6 × 30 + 5 × 3 = 195 mm down, so the preview
            // opens and the dialog is accepted.
            dlg->columnsSpin->setValue(3);
            dlg->gapSpin->setValue(3);
            dlg->rowsSpin->setValue(6);
            modal.drivers.push_front([](QDialog *preview) { QCOMPARE(preview->objectName(), u"TFdyPreview1"_s); });
            dlg->previewButton->click();
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        });
        list->labelsButton->click();
        QCOMPARE(modal.opened, (QStringList{u"LabelSetup"_s, u"TFdyPreview1"_s}));
        // Kept in this order: width 45, height 30, gap 3, columns 3, rows 6; bqzz 0 for A4, and 1
        // after the label-printer choice below.
        QCOMPARE(db.scalar(u"SELECT bqkd||'/'||bqgd||'/'||bqjj||'/'||bqls||'/'||bqhs||'/'||bqzz FROM danwei"_s).toString(),
                 u"45.0/30.0/3.0/3/6/0"_s);

        // The next time the dialog starts from what was kept.
        LabelSetup again(list.w, {3, 0, [](bool) { return qint64(3); }, {}});
        again.show();
        QCOMPARE(again.widthSpin->value(), 45.0);
        QCOMPARE(again.columnsSpin->value(), 3);
        QVERIFY(again.a4Radio->isChecked());
        // With no rows selected, the selected-rows choice is disabled and all shown rows are used.
        QVERIFY(!again.selectedRowsRadio->isEnabled());
        QVERIFY(again.shownRowsRadio->isChecked());
    }

    // The purchase list prints each line as many times as its quantity.
    void purchaseListButton()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        db.exec(u"INSERT INTO cgfx (shbj,rq,txm,ppgg,dw,sl,jg,je) VALUES ('已审核','%1','6901','纯棉枕套','个',3,7,21),"
                u"('已审核','%1','6902','蚕丝被','床',2,30,60)"_s.arg(today));
        Shown<PurchaseListWindow> list(new PurchaseListWindow);
        QVERIFY(list->SBbq);
        auto *bar = qobject_cast<QBoxLayout *>(list->toolPanel->layout());
        QCOMPARE(bar->indexOf(list->SBbq) + 1, bar->indexOf(list->printButton));
        modal.drivers.push_back([&](QDialog *d) {
            auto *dlg = qobject_cast<LabelSetup *>(d);
            QVERIFY(dlg);
            QVERIFY(dlg->shownRowsRadio->isChecked());
            // Quantities 3 and 2 give 5 labels from the two shown lines.
            QCOMPARE(dlg->labelCountLabel->text(), u"共 5 张标签"_s);
            dlg->labelPrinterRadio->setChecked(true);
            dlg->previewButton->click();
        });
        list->SBbq->click();
        QCOMPARE(modal.opened, (QStringList{u"LabelSetup"_s, u"TFdyPreview1"_s}));
        QCOMPARE(db.scalar(u"SELECT bqzz FROM danwei"_s).toInt(), 1);

        // Nothing shown: the list's guard.
        db.dm()->purchases->reopen(u"SELECT * FROM cgfx WHERE 1=0"_s);
        // The list is empty, so the guard message appears and no dialog opens; the count stays at
        // the two dialogs from before.
        list->SBbq->click();
        QCOMPARE(msgs.last(), u"没有数据可打印标签，请先查询！"_s);
        QCOMPARE(modal.opened.size(), 2);
    }
};

ODV_TEST(LabelsTest)
#include "tst_labels.moc"
