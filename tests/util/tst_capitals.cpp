/*
 * Checks, row by row, that amounts typed as figures, parsed by Decimal::fromString and passed to
 * Capitals::amount, come out as the expected capital-numeral text. amounts_data builds the table,
 * and QtTest runs amounts once per row, fetching both columns by name.
 */
#include "TestMain.h"
#include "util/Capitals.h"

using namespace Qt::StringLiterals;

class CapitalsTest : public QObject {
    Q_OBJECT
private slots:
    void amounts_data()
    {
        // These column names must match the QFETCH names in amounts, or the fetch fails at run
        // time.
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("capitals");
        // The worked results.
        QTest::newRow("2345.67") << u"2345.67"_s << u"贰仟叁佰肆拾伍圆陆角柒分"_s;
        QTest::newRow("100") << u"100"_s << u"壹佰圆整"_s;
        QTest::newRow("1005") << u"1005"_s << u"壹仟零伍圆整"_s;
        QTest::newRow("1.05") << u"1.05"_s << u"壹圆零伍分"_s;
        QTest::newRow("0.5") << u"0.5"_s << u"伍角整"_s;
        QTest::newRow("0.05") << u"0.05"_s << u"伍分"_s;
        QTest::newRow("100000") << u"100000"_s << u"壹拾万圆整"_s;
        QTest::newRow("101000") << u"101000"_s << u"壹拾万壹仟圆整"_s;
        QTest::newRow("100000000") << u"100000000"_s << u"壹亿圆整"_s;
        QTest::newRow("100010000") << u"100010000"_s << u"壹亿零壹万圆整"_s;
        // Zero is the single character 零, with no unit and no 整 ending, unlike every other whole
        // amount here.
        QTest::newRow("0") << u"0"_s << u"零"_s;
        // Zeros inside groups, tenths without hundredths.
        QTest::newRow("10010") << u"10010"_s << u"壹万零壹拾圆整"_s;
        QTest::newRow("1000001") << u"1000001"_s << u"壹佰万零壹圆整"_s;
        QTest::newRow("10000100") << u"10000100"_s << u"壹仟万零壹佰圆整"_s;
        QTest::newRow("2345.60") << u"2345.6"_s << u"贰仟叁佰肆拾伍圆陆角整"_s;
        QTest::newRow("0.75") << u"0.75"_s << u"柒角伍分"_s;
        QTest::newRow("10.5") << u"10.5"_s << u"壹拾圆伍角整"_s;
        // Rounded to fen first, half to even; what rounds to nothing is 零.
        QTest::newRow("0.001") << u"0.001"_s << u"零"_s;
        // 0.005 is exactly half a fen and rounds to the even 0 fen, giving 零, while 0.015 rounds
        // up to the even 2 fen.
        QTest::newRow("0.005") << u"0.005"_s << u"零"_s;
        QTest::newRow("0.015") << u"0.015"_s << u"贰分"_s;
        QTest::newRow("0.999") << u"0.999"_s << u"壹圆整"_s;
        // The largest amount there is.
        QTest::newRow("500000000001") << u"500000000001"_s << u"伍仟亿零壹圆整"_s;
        QTest::newRow("largest") << u"549755813888"_s << u"伍仟肆佰玖拾柒亿伍仟伍佰捌拾壹万叁仟捌佰捌拾捌圆整"_s;
        // Negative amounts.
        QTest::newRow("-2345.67") << u"-2345.67"_s << u"负贰仟叁佰肆拾伍圆陆角柒分"_s;
        QTest::newRow("-0.05") << u"-0.05"_s << u"负伍分"_s;
        // A negative amount that rounds to nothing gets no minus character, just 零.
        QTest::newRow("-0.004") << u"-0.004"_s << u"零"_s;
        QTest::newRow("smallest") << u"-549755813888"_s << u"负伍仟肆佰玖拾柒亿伍仟伍佰捌拾壹万叁仟捌佰捌拾捌圆整"_s;
    }
    void amounts()
    {
        QFETCH(QString, figures);
        QFETCH(QString, capitals);
        QCOMPARE(Capitals::amount(Decimal::fromString(figures)), capitals);
    }
};

ODV_TEST(CapitalsTest)
#include "tst_capitals.moc"
