/*
 * Tests the birthday rules: the order in which check refuses a year, month and day, with the
 * message and the part to focus; how keys are derived from solar and lunar dates; and how
 * convertAll writes each loaded member's key into kh.bz as one all-or-nothing batch. Data rows
 * feed refusals, while the other slots seed their own rows in a fresh database through PartiesFx.
 */
#include "PartiesFixture.h"
#include "TestMain.h"
#include "masterdata/logic/Birthday.h"
#include "util/TransDate.h"

using namespace Qt::StringLiterals;
using Birthday::Part;

// Lets the Part enum travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Birthday::Part)

class BirthdayRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The checks in their order: each row passes every check before the one it fails.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("text");   // empty: accepted
        QTest::addColumn<Part>("focus");
        const QString lunar = Birthday::Lunar, solar = Birthday::Solar;
        QTest::newRow("no year") << lunar << u" "_s << u""_s << u""_s << u"年份不可为空！"_s << Part::Year;
        // A missing month or day still expects focus on Year, as these rows stand.
        QTest::newRow("no month") << solar << u"1990"_s << u""_s << u""_s << u"月份不可为空！"_s << Part::Year;
        QTest::newRow("no day") << solar << u"1990"_s << u"08"_s << u""_s << u"日份不可为空！"_s << Part::Year;
        QTest::newRow("short year") << solar << u"199"_s << u"8"_s << u"1"_s << u"年份必须为四位数！如1990，2000"_s << Part::Year;
        QTest::newRow("month 9") << solar << u"1990"_s << u"9"_s << u"1"_s << u"月份必须为两位数！如：01，02"_s << Part::Month;
        QTest::newRow("day 5") << solar << u"1990"_s << u"09"_s << u"5"_s << u"日份必须为两位数！如：03，04"_s << Part::Day;
        // 0990 has four digits but is refused as a year, so the month 13 in the same row is never
        // reached.
        QTest::newRow("year 0990") << solar << u"0990"_s << u"13"_s << u"05"_s << u"年份无效，请重新录入！"_s << Part::Year;
        // Month 13 is refused before the day 32 is looked at.
        QTest::newRow("month 13") << solar << u"1990"_s << u"13"_s << u"32"_s << u"月份无效，请重新录入！"_s << Part::Month;
        QTest::newRow("month 00") << lunar << u"1990"_s << u"00"_s << u"05"_s << u"月份无效，请重新录入！"_s << Part::Month;
        // Lunar days are range-checked only: 32 and 00 fail here, while 02-30 and 04-31 pass
        // further down.
        QTest::newRow("day 32") << lunar << u"1990"_s << u"12"_s << u"32"_s << u"日份无效，请重新录入！"_s << Part::Day;
        QTest::newRow("day 00") << lunar << u"1990"_s << u"12"_s << u"00"_s << u"日份无效，请重新录入！"_s << Part::Day;
        // The edits let "." through: parts that are no whole numbers are refused, in turn.
        QTest::newRow("year 19.5") << solar << u"19.5"_s << u"1."_s << u"05"_s << u"年份必须是整数，请重新录入！"_s << Part::Year;
        QTest::newRow("month 1.") << solar << u"1990"_s << u"1."_s << u".5"_s << u"月份必须是整数，请重新录入！"_s << Part::Month;
        QTest::newRow("day .5") << lunar << u"1990"_s << u"10"_s << u".5"_s << u"日份必须是整数，请重新录入！"_s << Part::Day;
        QTest::newRow("day .") << lunar << u"1990"_s << u"10"_s << u". "_s << u"日份必须是整数，请重新录入！"_s << Part::Day;
        // Solar days that the calendar does not have.
        QTest::newRow("2023-02-30") << solar << u"2023"_s << u"02"_s << u"30"_s << u"阳历2023年2月没有30日，请重新录入！"_s << Part::Day;
        // Solar days are checked against the real calendar of the given year: 2023 has no February
        // 29, but 2024 does.
        QTest::newRow("2023-04-31") << solar << u"2023"_s << u"04"_s << u"31"_s << u"阳历2023年4月没有31日，请重新录入！"_s << Part::Day;
        QTest::newRow("2023-02-29") << solar << u"2023"_s << u"02"_s << u"29"_s << u"阳历2023年2月没有29日，请重新录入！"_s << Part::Day;
        // 1899 lies outside the supported span, and this refusal focuses the year.
        QTest::newRow("before the tables") << solar << u"1899"_s << u"05"_s << u"05"_s
                                           << u"阳历生日须在1900-01-01至2057-03-04之间，请重新录入！"_s << Part::Year;
        QTest::newRow("leap day") << solar << u"2024"_s << u"02"_s << u"29"_s << QString() << Part::Year;
        // Lunar dates are not checked against month lengths, so 02-30 and 04-31 are accepted.
        QTest::newRow("lunar 02-30") << lunar << u"1990"_s << u"02"_s << u"30"_s << QString() << Part::Year;
        QTest::newRow("lunar 04-31") << lunar << u"1990"_s << u"04"_s << u"31"_s << QString() << Part::Year;
        // An unknown kind skips every check, even with an empty month and a non-numeric day.
        QTest::newRow("unknown kind") << Birthday::Unknown << u"x"_s << u""_s << u"."_s << QString() << Part::Year;
        // The kind is trimmed before it is compared, so the padded solar kind still gets the
        // calendar check.
        QTest::newRow("kind padded") << u" 阳历 "_s << u"2023"_s << u"02"_s << u"30"_s
                                     << u"阳历2023年2月没有30日，请重新录入！"_s << Part::Day;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, y);
        QFETCH(QString, m);
        QFETCH(QString, d);
        QFETCH(QString, text);
        QFETCH(Part, focus);
        const auto r = Birthday::check(kind, y, m, d);
        // A null result means accepted and compares as empty text; the focus is compared only when
        // there is a refusal.
        QCOMPARE(r ? r->text : QString(), text);
        if (r)
            QCOMPARE(r->focus, focus);
    }

    void keys()
    {
        // Solar 2012-09-17 is the 2nd day of the 8th lunar month.
        QCOMPARE(Birthday::key(Birthday::Solar, u"09"_s, u"17"_s, QDate(2012, 9, 17)), u"0802"_s);
        // A lunar key just joins the given month and day, and the date passed is not needed.
        QCOMPARE(Birthday::key(Birthday::Lunar, u"08"_s, u"15"_s, QDate()), u"0815"_s);
        // text trims the year and joins the three parts with dashes.
        QCOMPARE(Birthday::text(u" 1980 "_s, u"08"_s, u"15"_s), u"1980-08-15"_s);
        // A day of a leap month keys as the ordinary month of its number.
        QCOMPARE(TransDate::leapMonth(2020), 4);
        // The first day of 2020's leap fourth month converts back to the key of the ordinary
        // fourth month, 0401.
        const QDate leap = TransDate::toSolar(2020, 4, 1, true);
        QVERIFY(leap.isValid());
        QCOMPARE(Birthday::storedKey(Birthday::Solar, leap.toString(u"yyyy-MM-dd"_s)), u"0401"_s);
        // The 30th of a long second lunar month.
        int year = 2000;
        // Searches forward from 2000 for a year whose second lunar month has 30 days, so that its
        // 30th exists and converts to a valid solar date.
        while (TransDate::monthDays(year, 2) != 30)
            ++year;
        const QDate day30 = TransDate::toSolar(year, 2, 30, false);
        QCOMPARE(Birthday::storedKey(Birthday::Solar, day30.toString(u"yyyy-MM-dd"_s)), u"0230"_s);
        // Stored rows: lunar text as it stands, solar text also without leading zeros.
        QCOMPARE(Birthday::storedKey(Birthday::Lunar, u"1990-02-30"_s), u"0230"_s);
        QCOMPARE(Birthday::storedKey(Birthday::Solar, u"2012-9-17"_s), u"0802"_s);
        // storedKey gives no value for a solar text that is not a real date, for empty text, or
        // for a date written with slashes.
        QVERIFY(!Birthday::storedKey(Birthday::Solar, u"1990-02-30"_s));
        QVERIFY(!Birthday::storedKey(Birthday::Solar, u""_s));
        QVERIFY(!Birthday::storedKey(Birthday::Solar, u"1990/05/03"_s));
    }

    // Every loaded row gets the key of its birthday; other kinds are left alone.
    void convertAll()
    {
        PartiesFx f;
        f.db.exec(u"INSERT INTO kh (bm,mc,yb,csrq,bz) VALUES "
                  u"('1','甲','阴历','1980-08-15',''),('2','乙','阳历','2012-09-17','9999'),"
                  u"('3','丙','阳历','2012-9-17',null),('4','丁','未知','','keep'),('5','戊','阴历','1990-02-30','')"_s);
        Dataset *q = f.dm()->members;
        // The where clause leaves bm 3 out of the loaded set, so its bz stays null: only loaded
        // rows are written.
        q->reopen({u"SELECT * FROM kh"_s, u"where bm<>'3'"_s, u"order by id"_s});
        QCOMPARE(Birthday::convertAll(f.dm()->connection, *q).refusal, QString());
        // There is one more value than rows inserted, so the first belongs to a row the fresh
        // database already holds; row 2's 9999 is overwritten with its key.
        QCOMPARE(f.column(u"kh"_s, u"bz"_s),
                 (QStringList{u""_s, u"0815"_s, u"0802"_s, u"null"_s, u"keep"_s, u"0230"_s}));
    }

    // A solar birthday that is no date stops the batch before anything is kept.
    void convertAllIsAllOrNothing()
    {
        PartiesFx f;
        f.db.exec(u"INSERT INTO kh (bm,mc,yb,csrq,bz) VALUES "
                  u"('1','甲','阴历','1980-08-15',''),('X''9','乙','阳历','1990-02-30','old'),('3','丙','阳历','2012-09-17','')"_s);
        Dataset *q = f.dm()->members;
        q->reopen({u"SELECT * FROM kh"_s, u"order by id"_s});
        const Birthday::Conversion done = Birthday::convertAll(f.dm()->connection, *q);
        QCOMPARE(done.refusal, u"会员卡号“X'9”的阳历生日“1990-02-30”不是有效日期，请先修改该会员的生日！"_s);
        // Row 1 would have become 0815 had anything been kept; it stays empty, so the rows
        // converted before the refusal were not stored.
        QCOMPARE(f.column(u"kh"_s, u"bz"_s), (QStringList{u""_s, u""_s, u"old"_s, u""_s}));
        // done.row is the dataset row of the refused member, here the one whose quote was doubled
        // in the SQL.
        QCOMPARE(Dataset::toText(q->valueAt(done.row, q->fieldIndex(u"bm"_s))), u"X'9"_s);
        // No transaction is left open after the refusal.
        QCOMPARE(f.dm()->connection.transactionDepth(), 0);
    }
};

ODV_TEST(BirthdayRulesTest)
#include "tst_birthday.moc"
