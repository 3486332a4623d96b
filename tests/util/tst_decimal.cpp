/*
 * Exercises Decimal, a four-decimal amount, through QtTest data tables. The tables cover rounding
 * to one and two decimals, the shortest text form, refusal of malformed text and exact arithmetic.
 * They also cover the range limit of ±2^39, where every operation either stays exact or throws a
 * DecimalError carrying Decimal::rangeMessage(). Each *_data slot fills named columns that its
 * partner slot fetches, so the names in addColumn and QFETCH must match.
 */
#include "TestMain.h"
#include "util/Decimal.h"
#include <cmath>

using namespace Qt::StringLiterals;

class DecimalTest : public QObject {
    Q_OBJECT
private slots:
    void masks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("two");        // "0.00", half to even
        QTest::addColumn<QString>("one");        // "0.0", half away from zero
        QTest::addColumn<QString>("oneEven");    // "0.0", half to even
        // With two decimals and half to even, 11.685 sits exactly halfway and goes to 11.68
        // because 8 is even; 1.135 goes up to 1.14 for the same reason.
        QTest::newRow("11.685") << u"11.685"_s << u"11.68"_s << u"11.7"_s << u"11.7"_s;
        QTest::newRow("1.125") << u"1.125"_s << u"1.12"_s << u"1.1"_s << u"1.1"_s;
        QTest::newRow("1.135") << u"1.135"_s << u"1.14"_s << u"1.1"_s << u"1.1"_s;
        // Rounding 12.25 to one decimal shows the two modes apart: away from zero gives 12.3, to
        // even gives 12.2, and the negative row mirrors it.
        QTest::newRow("12.25") << u"12.25"_s << u"12.25"_s << u"12.3"_s << u"12.2"_s;
        QTest::newRow("12.35") << u"12.35"_s << u"12.35"_s << u"12.4"_s << u"12.4"_s;
        QTest::newRow("-12.25") << u"-12.25"_s << u"-12.25"_s << u"-12.3"_s << u"-12.2"_s;
        QTest::newRow("-1.125") << u"-1.125"_s << u"-1.12"_s << u"-1.1"_s << u"-1.1"_s;
        QTest::newRow("0.005") << u"0.005"_s << u"0.00"_s << u"0.0"_s << u"0.0"_s;
        QTest::newRow("0.015") << u"0.015"_s << u"0.02"_s << u"0.0"_s << u"0.0"_s;
        // -0.004 rounds to zero, and the result carries no minus sign in either format.
        QTest::newRow("-0.004") << u"-0.004"_s << u"0.00"_s << u"0.0"_s << u"0.0"_s;
    }
    void masks()
    {
        QFETCH(QString, value);
        Decimal d = Decimal::fromString(value);
        QFETCH(QString, two);
        QFETCH(QString, one);
        QFETCH(QString, oneEven);
        QCOMPARE(d.format2(), two);
        QCOMPARE(d.format1(), one);
        QCOMPARE(d.round1Even().toFixed(1), oneEven);
    }

    void shortestText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing zero") << u"12.30"_s << u"12.3"_s;
        QTest::newRow("zero") << u"0"_s << u"0"_s;
        // Trailing zeros and a bare point are dropped, and a negative zero prints as 0.
        QTest::newRow("minus zero") << u"-0.00"_s << u"0"_s;
        QTest::newRow("whole") << u"5.000"_s << u"5"_s;
        QTest::newRow("four decimals") << u"0.0005"_s << u"0.0005"_s;
        QTest::newRow("negative") << u"-3.5"_s << u"-3.5"_s;
        QTest::newRow("leading point") << u".5"_s << u"0.5"_s;
        QTest::newRow("plus and blanks") << u" +7 "_s << u"7"_s;
        // Parsing keeps four decimals: 0.00005 is half a tick and rounds to the even 0.0000, while
        // 0.00015 rounds to the even 0.0002.
        QTest::newRow("fifth decimal rounds even") << u"0.00005"_s << u"0"_s;
        QTest::newRow("fifth decimal rounds up") << u"0.00015"_s << u"0.0002"_s;
    }
    void shortestText()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(Decimal::fromString(value).toString(), text);
    }

    void rejectsWhatIsNotANumber_data()
    {
        QTest::addColumn<QString>("text");
        // All of these are refused: lone signs or points, a second sign or point, letters,
        // exponent notation and fullwidth digits. Each row is named by its text in UTF-8.
        for (const char16_t *t : {u"", u" ", u"-", u"+", u".", u"1-2", u"1.2.3", u"abc", u"1e3", u"12a", u"--1", u"１２"})
            QTest::newRow(QString::fromUtf16(t).toUtf8().constData()) << QString::fromUtf16(t);
    }
    void rejectsWhatIsNotANumber()
    {
        QFETCH(QString, text);
        // ok starts true, so the check proves that parse clears it rather than leaving it
        // untouched.
        bool ok = true;
        Decimal::parse(text, &ok);
        QVERIFY(!ok);
        // fromString must throw on the same text where parse only reports failure.
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal::fromString(text));
    }

    void arithmetic()
    {
        // Sums are exact where doubles are not.
        Decimal sum;
        // The sum starts as a default Decimal, which acts as zero; 1000 additions of 0.1 must
        // print as exactly 100.
        for (int i = 0; i < 1000; ++i)
            sum += Decimal::fromString(u"0.1"_s);
        QCOMPARE(sum.toString(), u"100"_s);
        // The pricing example: 12.30 x 0.95 = 11.685 -> 11.68.
        QCOMPARE((Decimal::fromString(u"12.30"_s) * Decimal::fromString(u"0.95"_s)).format2(), u"11.68"_s);
        // Division rounds the quotient to four decimals: 2/3 = 0.66666... becomes 0.6667, and 10/3
        // becomes 3.3333.
        QCOMPARE((Decimal(10) / Decimal(3)).toString(), u"3.3333"_s);
        QCOMPARE((Decimal(2) / Decimal(3)).toString(), u"0.6667"_s);
        // A default Decimal is zero, so this divides by zero and must throw.
        QVERIFY_THROWS_EXCEPTION(DecimalError, Decimal(1) / Decimal());
        // A stored REAL reads back as its four-decimal amount.
        QCOMPARE(Decimal::fromDouble(11.685).toString(), u"11.685"_s);
        QCOMPARE(Decimal::fromDouble(0.1 + 0.2).toString(), u"0.3"_s);
    }

    // Nothing wraps around and nothing changes when saved: the range ends where a REAL
    // still keeps every four-decimal value (2^39), and at its ends every operation either
    // gives the exact value or throws. An empty result means the operation must throw.
    void range_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        // tick is the smallest step, one ten-thousandth; max and min are ±2^39 in whole units.
        const QString max = u"549755813888"_s, min = u"-549755813888"_s, tick = u"0.0001"_s;
        QTest::newRow("max + 0") << u"+"_s << max << u"0"_s << max;
        QTest::newRow("max + tick") << u"+"_s << max << tick << QString();
        // Each line is in range, but their sum of 6e11 is beyond max.
        QTest::newRow("two large lines") << u"+"_s << u"300000000000"_s << u"300000000000"_s << QString();
        QTest::newRow("min + max") << u"+"_s << min << max << u"0"_s;
        QTest::newRow("min - tick") << u"-"_s << min << tick << QString();
        QTest::newRow("max - (-tick)") << u"-"_s << max << u"-0.0001"_s << QString();
        QTest::newRow("0 - max") << u"-"_s << u"0"_s << max << min;
        QTest::newRow("max += tick") << u"+="_s << max << tick << QString();
        QTest::newRow("min -= tick") << u"-="_s << min << tick << QString();
        QTest::newRow("max -= max") << u"-="_s << max << max << u"0"_s;
        QTest::newRow("-min") << u"neg"_s << min << QString() << max;
        QTest::newRow("abs(min)") << u"abs"_s << min << QString() << max;
        QTest::newRow("max * 1") << u"*"_s << max << u"1"_s << max;
        QTest::newRow("max * 1.0001") << u"*"_s << max << u"1.0001"_s << QString();
        // 2 × 274877906944.0001 is 549755813888.0002, two ticks past max; without the .0001 the
        // product is max exactly.
        QTest::newRow("line amount past max") << u"*"_s << u"2"_s << u"274877906944.0001"_s << QString();
        QTest::newRow("line amount at max") << u"*"_s << u"2"_s << u"274877906944"_s << max;
        QTest::newRow("max / 0.5") << u"/"_s << max << u"0.5"_s << QString();
        // Rounding to whole units or to two decimals may land exactly on max and must not throw.
        QTest::newRow("rounds up to max") << u"round0"_s << u"549755813887.5"_s << QString() << max;
        QTest::newRow("max - tick rounded 0.00") << u"round2"_s << u"549755813887.9999"_s << QString() << max;
        QTest::newRow("fromInt past the range") << u"fromInt"_s << u"549755813889"_s << QString() << QString();
        QTest::newRow("fromInt at the range") << u"fromInt"_s << max << QString() << max;
        // Stored REALs: a SUM over large lines, a value written by another program.
        QTest::newRow("stored max") << u"fromDouble"_s << max << QString() << max;
        QTest::newRow("stored min") << u"fromDouble"_s << min << QString() << min;
        QTest::newRow("stored max + tick") << u"fromDouble"_s << u"549755813888.0001"_s << QString() << QString();
        // Doubles just past the range, far past it, and infinity must all throw rather than wrap.
        QTest::newRow("stored 533280000000888.8") << u"fromDouble"_s << u"533280000000888.8"_s << QString() << QString();
        QTest::newRow("stored -9.3e14") << u"fromDouble"_s << u"-9.3e14"_s << QString() << QString();
        QTest::newRow("stored infinity") << u"fromDouble"_s << u"inf"_s << QString() << QString();
    }
    void range()
    {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        // run maps the op column to one call. fromDouble and fromInt read only a, and unary ops
        // get a default Decimal for the unused b.
        auto run = [&]() -> Decimal {
            if (op == u"fromDouble"_s)
                return Decimal::fromDouble(a.toDouble());
            if (op == u"fromInt"_s)
                return Decimal::fromInt(a.toLongLong());
            Decimal x = Decimal::fromString(a);
            const Decimal y = b.isEmpty() ? Decimal() : Decimal::fromString(b);
            if (op == u"+"_s) return x + y;
            if (op == u"-"_s) return x - y;
            if (op == u"*"_s) return x * y;
            if (op == u"/"_s) return x / y;
            // The compound forms return the updated x, so their result is compared like the
            // others.
            if (op == u"+="_s) return x += y;
            if (op == u"-="_s) return x -= y;
            if (op == u"neg"_s) return -x;
            if (op == u"abs"_s) return x.abs();
            if (op == u"round0"_s) return x.round0();
            if (op == u"round2"_s) return x.round2();
            qFatal("unknown op");
        };
        // The error must be the range error, not some other DecimalError, and any value returned
        // instead is printed in the failure.
        if (result.isEmpty()) {
            try {
                const Decimal wrapped = run();
                QFAIL(qPrintable(u"no error, gave "_s + wrapped.toString()));
            } catch (const DecimalError &e) {
                QCOMPARE(e.message(), Decimal::rangeMessage());
            }
        } else {
            QCOMPARE(run().toString(), result);
        }
    }

    // Typed text beyond the range is refused, and told apart from text that is no number.
    void typedBeyondTheRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("max") << u"549755813888"_s << true << false;
        QTest::newRow("min") << u"-549755813888.0000"_s << true << false;
        QTest::newRow("max + tick") << u"549755813888.0001"_s << false << true;
        QTest::newRow("min - tick") << u"-549755813888.0001"_s << false << true;
        // Text past four decimals is first rounded half to even. .00005 goes down to .0000 and
        // lands on max, while .00006 goes up to .0001, one tick beyond.
        QTest::newRow("rounds down to max") << u"549755813888.00005"_s << true << false;
        QTest::newRow("rounds past max") << u"549755813888.00006"_s << false << true;
        QTest::newRow("a purchase price") << u"533280000000888.8"_s << false << true;
        QTest::newRow("forty digits") << QString(40, u'9') << false << true;
        // With a stray character the text is no number at all, so outOfRange stays false even
        // though the digits alone are too many.
        QTest::newRow("forty digits and junk") << QString(40, u'9') + u"x"_s << false << false;
    }
    void typedBeyondTheRange()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(bool, outOfRange);
        // Each flag starts opposite its expected value, so the comparisons prove that parse writes
        // both.
        bool parsed = !ok, out = !outOfRange;
        Decimal::parse(text, &parsed, &out);
        QCOMPARE(parsed, ok);
        QCOMPARE(out, outOfRange);
        QCOMPARE(Decimal::isOutOfRange(text), outOfRange);
        if (outOfRange) {
            try {
                Decimal::fromString(text);
                QFAIL("accepted");
            } catch (const DecimalError &e) {
                QCOMPARE(e.message(), Decimal::rangeMessage());
            }
        }
    }

    // Every amount in the range comes back from a REAL as it went in: written as the
    // nearest double, read back rounded to four decimals. The top of the range is where
    // a double has the fewest bits to spare; one tick beyond it, that no longer holds.
    void storedExactly()
    {
        // roundTrip turns raw units into a double and back; it must return the same raw value.
        auto roundTrip = [](int64_t raw) { return Decimal::fromDouble(Decimal::fromRaw(raw).toDouble()).raw(); };
        // The 100000 raw values just below MaxRaw, and their negatives, are where a double's
        // spacing is widest inside the range.
        for (int64_t raw = Decimal::MaxRaw - 100000; raw <= Decimal::MaxRaw; ++raw) {
            QVERIFY2(roundTrip(raw) == raw, qPrintable(QString::number(raw)));
            QVERIFY2(roundTrip(-raw) == -raw, qPrintable(QString::number(-raw)));
        }
        for (int64_t raw : {int64_t(1), int64_t(5332800008888), Decimal::MaxRaw / 2 - 1, Decimal::MaxRaw / 2 + 1})
            QCOMPARE(roundTrip(raw), raw);
        // Past 2^39 a double is 1/8192 apart: some four-decimal values fall between.
        int changed = 0;
        for (int64_t raw = Decimal::MaxRaw + 1; raw <= Decimal::MaxRaw + 100; ++raw) {
            double whole;
            const double frac = std::modf(double(raw) / Decimal::Scale, &whole);
            // The readback is computed by hand here, since fromDouble throws beyond the range.
            // Each value is split into whole and fraction parts, the fraction is rounded to ticks,
            // and the values that differ from their raw origin are counted.
            changed += int64_t(whole) * Decimal::Scale + std::llround(frac * Decimal::Scale) != raw;
        }
        // At least one of the 100 values just past the range must fail the round trip, which shows
        // the limit sits where exactness ends.
        QVERIFY(changed > 0);
    }
};

ODV_TEST(DecimalTest)
#include "tst_decimal.moc"
