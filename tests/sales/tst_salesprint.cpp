/*
 * Tests the sales printouts by reading back what was printed: the 32-column plain-text receipt as
 * lines and as GBK bytes written to a device file, the large bill filled into its layout and
 * printed to PDF, and the receipts that checkout prints according to the shop's dy setting.
 * memberBill gives one fixed bill that each test copies and alters, and lines() loads bill rows
 * into billLines for the layouts to read. Output sent to PDF is turned back into text, and cleanup
 * clears the printer redirect so it cannot leak into the next test.
 */
#include "../print/PrintTestSupport.h"
#include "Fixture.h"
#include "SalesFixture.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/Printers.h"
#include "print/SalesPrintouts.h"
#include "print/SalesBillLayout.h"
#include "print/ReceiptNoMarginsLayout.h"
#include "print/Report.h"
#include "sales/logic/SalesPrint.h"
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {
// Amounts are built as Decimal from text, so values such as 11.07 or 34.64 compare exactly as
// written.
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// One fixed member bill. Its money fields agree with each other: 50 paid minus 34.6 due leaves the
// 15.4 change, and the receipt is expected to show them as 34.6, 50.0 and 15.4.
SalesPrint::Bill memberBill()
{
    SalesPrint::Bill b;
    b.dh = u"XS201401110007"_s;
    b.rq = QDate(2014, 1, 11);
    b.hybm = u"8001"_s;
    b.hymc = u"张三"_s;
    b.dj = u"金卡"_s;
    b.dhdz = u"北区1号13900000000"_s;
    b.jsr = u"王五"_s;
    b.bz = u"送货上门"_s;
    b.e1 = u"3"_s;
    b.e2 = u"34.64"_s;
    b.yse = D("34.6");
    b.zhifu = D("50");
    b.zhaoling = D("15.4");
    b.bcjf = u"34.64"_s;
    b.zjf = u"134.64"_s;
    b.operatorName = u"系统管理员"_s;
    // A fixed moment, so the receipt's date line can be compared exactly as "2014-01-11
    // 09:05:07".
    b.printedAt = QDateTime(QDate(2014, 1, 11), QTime(9, 5, 7));
    return b;
}

// The bill's lines in billLines, as the entry window holds them.
void lines(TestDb &db, const QString &rows)
{
    // The caller passes a ready SQL VALUES list whose columns follow this order. Reopening with
    // ORDER BY id returns the lines in the order they were inserted.
    db.exec(u"INSERT INTO xsglc (dh,bj,txm,ppgg,dw,sl,jg,je) VALUES "_s + rows);
    db.dm()->billLines->reopen(u"SELECT * FROM xsglc ORDER BY id"_s);
}

QString decodeGbk(const QByteArray &b)
{
    // The receipt bytes are GBK, so they are read back through a GBK decoder and not as UTF-8.
    QStringDecoder dec("GBK");
    return dec.decode(b);
}
} // namespace

// The printed bill, the receipts and the plain-text receipt, read back from what was printed.
class SalesPrintTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and clears any redirect to a PDF, so a later test prints
    // normally.
    void cleanup() { Printers::setTestOutput({}); }

    void plainTextReceipt()
    {
        SalesPrint::Shop shop{u"示例家纺床品专卖"_s, {}, {}, u"谢谢惠顾"_s, u"欢迎再来"_s, u"并口小票"_s};
        QList<SalesPrint::Line> ls{{u"纯棉枕套"_s, u"个"_s, D("2"), D("11.07"), D("22.14")},
                                   {u"毛巾"_s, u"条"_s, D("1"), D("12.5"), D("12.5")}};
        const QStringList member = SalesPrint::receiptLines(shop, memberBill(), ls);
        // Each goods line takes two lines: the name, then quantity x price = amount after ten
        // blanks. Six empty lines close the receipt.
        const QStringList expected{
            u"        示例家纺床品专卖"_s,   // 16 bytes in GBK: 8 blanks before
            QString(),
            u"单号：XS201401110007"_s,
            u"日期：2014-01-11  09:05:07"_s,
            QString(),
            u"品名      数量     单价     金额"_s,
            QString(32, u'-'),
            u"纯棉枕套"_s,
            u"          2x11.07=22.14"_s,
            u"毛巾"_s,
            u"          1x12.5=12.5"_s,
            QString(32, u'-'),
            u"应付：人民币34.6"_s,
            u"付款：人民币50.0"_s,
            u"找零：人民币15.4"_s,
            u"会员：8001 张三"_s,
            u"积分：34.64 总分：134.64"_s,
            u"谢谢惠顾"_s,
            u"欢迎再来"_s,
            QString(), QString(), QString(), QString(), QString(), QString()};
        QCOMPARE(member, expected);
        // Six, five and five blanks between the captions; 32 columns.
        QCOMPARE(SalesPrint::receiptBytes({member[5]}).size(), 32 + 2);

        // The walk-in customer's receipt leaves both member lines out.
        SalesPrint::Bill walkIn = memberBill();
        // With dj set to 无卡顾客, the 会员 and 积分 lines are dropped, so the receipt is exactly two
        // lines shorter.
        walkIn.dj = u"无卡顾客"_s;
        const QStringList w = SalesPrint::receiptLines(shop, walkIn, ls);
        QCOMPARE(w.size(), expected.size() - 2);
        QVERIFY(!w.join(u'\n').contains(u"会员："_s));
        QVERIFY(!w.join(u'\n').contains(u"积分："_s));

        // A name of 32 bytes or more gets no blanks.
        shop.mcdy = QString(17, u'家');
        // Seventeen 家 take 34 bytes in GBK, more than 32, so the name comes back exactly as given.
        QCOMPARE(SalesPrint::receiptLines(shop, walkIn, ls).first(), shop.mcdy);
    }

    void receiptDevice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"lp0"_s);
        qputenv("ODV_RECEIPT_DEVICE", path.toLocal8Bit());
        QCOMPARE(SalesPrint::receiptDevice(), path);
        const QStringList text{u"示例家纺店"_s, u"单号：XS201401110007"_s};
        SalesPrint::writeReceipt(SalesPrint::receiptBytes(text));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        // Comparing the raw leading bytes catches output in the wrong encoding, even where a
        // decoder could still make something of it.
        QCOMPARE(raw.left(10), QByteArray::fromHex("cabec0fdbcd2b7c4b5ea"));   // GBK, not UTF-8
        // Every line ends in CR LF, the last one included.
        QCOMPARE(decodeGbk(raw), u"示例家纺店\r\n单号：XS201401110007\r\n"_s);
        qunsetenv("ODV_RECEIPT_DEVICE");
        QCOMPARE(SalesPrint::receiptDevice(), u"/dev/usb/lp0"_s);
        // writeReceipt's second argument overrides the device. A path inside a missing directory
        // must throw, not fail silently.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 SalesPrint::writeReceipt("x", dir.filePath(u"no/such/dir/lp0"_s)));
    }

    // The 241 mm bill of a refund: capitals of the absolute value followed by "(退)".
    void largeBill()
    {
        TestDb db;
        // Two lines of a refund. Their quantities (−1, −1) and amounts (−12.3, −23.2) add up to
        // the −2 and −35.5 that b.e1 and b.e2 are set to below.
        lines(db, u"('XS1','dz','6901','纯棉枕套','个',-1,12.3,-12.3),('XS1','dz','6902','蚕丝被','床',-1,23.2,-23.2)"_s);
        // SalesPrint::shop reads the shop's name and footer lines from danwei. The bill's title is
        // expected as that name followed by 销售单.
        db.exec(u"UPDATE danwei SET mcdy='示例家纺店', dybz1='谢谢惠顾，欢迎再来！', dybz2='地址：北区1号'"_s);
        SalesPrint::Bill b = memberBill();
        b.e1 = u"-2"_s;
        b.e2 = u"-35.5"_s;
        // create() must run before salesBillLayout is used, because the test reaches the layout
        // only through that global.
        SalesPrintouts::create();
        salesBillLayout->fill(SalesPrint::shop(*db.dm()), b, db.dm()->billLines);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"bill.pdf"_s);
        QVERIFY(salesBillLayout->report->printToPdf(pdf));
        const QStringList pages = PrintTest::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString t = PrintTest::lines(pages[0]).join(u'\n');
        QVERIFY2(t.contains(u"示例家纺店销售单"_s), qPrintable(t));
        QVERIFY2(t.contains(u"张三 北区1号13900000000"_s), qPrintable(t));
        QVERIFY(t.contains(u"XS201401110007"_s));
        QVERIFY(t.contains(u"2014-01-11"_s));
        QVERIFY(t.contains(u"送货上门"_s));
        QVERIFY2(t.contains(u"纯棉枕套 个 -1 12.3 -12.3"_s), qPrintable(t));
        // The capitals spell 35.5, the absolute value of −35.5, and (退) marks the negative amount.
        // The totals that follow keep their sign.
        QVERIFY2(t.contains(u"(大写)叁拾伍圆伍角整(退) -2 ￥-35.5"_s), qPrintable(t));
        QVERIFY(t.contains(u"王五"_s));
        QVERIFY(t.contains(u"系统管理员"_s));
        QVERIFY(t.contains(u"谢谢惠顾，欢迎再来！"_s));

        // With a positive amount, the same capitals are shown without the (退) suffix.
        b.e2 = u"35.5"_s;
        salesBillLayout->fill(SalesPrint::shop(*db.dm()), b, db.dm()->billLines);
        QCOMPARE(salesBillLayout->QRLdx->text(), u"(大写)叁拾伍圆伍角整"_s);
    }

    // The 57 mm receipts, chosen by the shop's print setting and printed at checkout.
    void receiptsByPrintSetting_data()
    {
        QTest::addColumn<QString>("dy");
        QTest::addColumn<bool>("walkIn");
        QTest::newRow("USB口小票1, member") << u"USB口小票1"_s << false;
        QTest::newRow("USB口小票2, walk-in") << u"USB口小票2"_s << true;
    }
    void receiptsByPrintSetting()
    {
        QFETCH(QString, dy);
        QFETCH(bool, walkIn);
        TestDb db;
        lines(db, u"('XS1','dz','6901','纯棉枕套','个',2,11.07,22.14)"_s);
        db.exec(u"UPDATE danwei SET dy='%1', mcdy='示例家纺店', dybz3='谢谢惠顾', dybz4='欢迎再来'"_s.arg(dy));
        QTemporaryDir dir;
        // Checkout printing is sent to this PDF so the receipt can be read back as text.
        Printers::setTestOutput(dir.filePath(u"receipt.pdf"_s));
        SalesPrint::Bill b = memberBill();
        if (walkIn)
            b.dj = u"无卡顾客"_s;
        SalesPrintouts::printAtCheckout(b);
        Printers::setTestOutput({});
        // If nothing was printed, value(0) gives an empty page, so the checks below fail instead
        // of indexing past the end.
        const QString t = PrintTest::lines(PrintTest::pdfPages(dir.filePath(u"receipt.pdf"_s)).value(0)).join(u'\n');
        QVERIFY2(t.contains(u"示例家纺店"_s), qPrintable(t));
        QVERIFY(t.contains(u"XS201401110007"_s));
        QVERIFY(t.contains(u"2014-01-11 09:05:07"_s));
        QVERIFY2(t.contains(u"2 11.07 22.14"_s), qPrintable(t));
        // In the PDF, a caption and its value read back with a space between them, unlike the
        // plain-text receipt.
        QVERIFY(t.contains(u"应付：人民币 34.6"_s));
        QVERIFY(t.contains(u"付款：人民币 50.0"_s));
        QVERIFY(t.contains(u"找零：人民币 15.4"_s));
        if (walkIn) {
            // Unlike the plain-text receipt, which drops these lines for a walk-in customer, this
            // receipt keeps them with 无卡顾客 and 无积分.
            QVERIFY2(t.contains(u"会员： 无卡顾客"_s), qPrintable(t));
            QVERIFY(t.contains(u"积分： 无积分"_s));
        } else {
            QVERIFY(t.contains(u"会员： 8001 张三"_s));
            QVERIFY(t.contains(u"积分： 34.64 总分：134.64"_s));
        }
        QVERIFY(t.contains(u"欢迎再来"_s));
    }

    void otherSettingsPrintNothing()
    {
        TestDb db;
        lines(db, u"('XS1','dz','6901','纯棉枕套','个',2,11.07,22.14)"_s);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"nothing.pdf"_s);
        Printers::setTestOutput(pdf);
        // Both 不打印 and an unrecognised value must leave the redirected PDF uncreated.
        for (const QString &dy : {u"不打印"_s, u"别的"_s}) {
            db.exec(u"UPDATE danwei SET dy='%1'"_s.arg(dy));
            SalesPrintouts::printAtCheckout(memberBill());
        }
        Printers::setTestOutput({});
        QVERIFY(!QFile::exists(pdf));
        // No printer at all: the ordinary bill refuses with an error, so the checkout stops.
        db.exec(u"UPDATE danwei SET dy='普通单据'"_s);
        // This is only checked on a machine with no printer, where the ordinary bill must throw.
        if (!Printers::available())
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, SalesPrintouts::printAtCheckout(memberBill()));
    }
};

ODV_TEST(SalesPrintTest)
#include "tst_salesprint.moc"
