/*
 * Tests TransDate, which holds a solar date and a linked LunarCalendarDate, against lunar month
 * tables covering 1900-01-01 to 2057-03-04. Setting the solar date recomputes the lunar one, and
 * setting lunar values moves the solar date through toSolar; both objects emit OnChange. The slots
 * check fixed conversions, empty results outside the tables, table lookups, a walk over every
 * covered day, signal counts, lunar edits and derived texts.
 */
#include "TestMain.h"
#include "util/TransDate.h"

using namespace Qt::StringLiterals;

class TransDateTest : public QObject {
    Q_OBJECT
private slots:
    void conversions_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<int>("monthDays");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The tables start on the first day of the 12th month of lunar 1899, so 1900-01-01 lies
        // before lunar 1900 begins on 1900-01-31.
        QTest::newRow("1900-01-01 last month of 1899") << QDate(1900, 1, 1) << 1899 << 12 << 1 << false << 30 << u"1201"_s << u"1899年 12月 1日"_s;
        QTest::newRow("1900-01-30 its last day") << QDate(1900, 1, 30) << 1899 << 12 << 30 << false << 30 << u"1230"_s << u"1899年 12月 30日"_s;
        QTest::newRow("1900-01-31 first day of 1900") << QDate(1900, 1, 31) << 1900 << 1 << 1 << false << 29 << u"0101"_s << u"1900年 1月 1日"_s;
        // Across a month boundary, 2012-09-15 is day 30 of the 30-day 7th month, and the next day
        // starts the 29-day 8th month.
        QTest::newRow("2012-09-15 day 30") << QDate(2012, 9, 15) << 2012 << 7 << 30 << false << 30 << u"0730"_s << u"2012年 7月 30日"_s;
        QTest::newRow("2012-09-16") << QDate(2012, 9, 16) << 2012 << 8 << 1 << false << 29 << u"0801"_s << u"2012年 8月 1日"_s;
        QTest::newRow("2012-09-17") << QDate(2012, 9, 17) << 2012 << 8 << 2 << false << 29 << u"0802"_s << u"2012年 8月 2日"_s;
        QTest::newRow("2012-09-30") << QDate(2012, 9, 30) << 2012 << 8 << 15 << false << 29 << u"0815"_s << u"2012年 8月 15日"_s;
        QTest::newRow("2012-10-16") << QDate(2012, 10, 16) << 2012 << 9 << 2 << false << 30 << u"0902"_s << u"2012年 9月 2日"_s;
        QTest::newRow("2020-04-23 ordinary 4th") << QDate(2020, 4, 23) << 2020 << 4 << 1 << false << 30 << u"0401"_s << u"2020年 4月 1日"_s;
        // The leap 4th month shares its key 0401 with the ordinary 4th; only the leap flag, the
        // month length and the 闰 in the text tell them apart.
        QTest::newRow("2020-05-23 leap 4th") << QDate(2020, 5, 23) << 2020 << 4 << 1 << true << 29 << u"0401"_s << u"2020年 闰4月 1日"_s;
        QTest::newRow("2023-03-22 leap 2nd") << QDate(2023, 3, 22) << 2023 << 2 << 1 << true << 29 << u"0201"_s << u"2023年 闰2月 1日"_s;
        QTest::newRow("2024-02-10") << QDate(2024, 2, 10) << 2024 << 1 << 1 << false << 29 << u"0101"_s << u"2024年 1月 1日"_s;
        QTest::newRow("2025-01-28 new year's eve") << QDate(2025, 1, 28) << 2024 << 12 << 29 << false << 29 << u"1229"_s << u"2024年 12月 29日"_s;
        // The tables hold the lunar year 2056 as ending on 2057-03-04.
        QTest::newRow("2057-03-04 last day") << QDate(2057, 3, 4) << 2056 << 12 << 29 << false << 29 << u"1229"_s << u"2056年 12月 29日"_s;
    }
    void conversions()
    {
        QFETCH(QDate, solar);
        TransDate t;
        t.setDate(solar);
        // The pointer stays usable across later setDate calls; derivedValues reads through one
        // kept pointer after changing the date.
        const LunarCalendarDate *l = t.LunarDate();
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, leap);
        QFETCH(int, monthDays);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(l->lYear(), year);
        QCOMPARE(l->lMonth(), month);
        QCOMPARE(l->lDay(), day);
        QCOMPARE(l->FlagLeapMonth(), leap);
        QCOMPARE(l->MaxMonthDays(), monthDays);
        QCOMPARE(l->key(), key);
        QCOMPARE(TransDate::lunarKey(solar), key);
        QCOMPARE(t.LunarText(), text);
        // TransDate::MaxMonthDays is the length of the solar month, while the lunar object's
        // MaxMonthDays is the length of the lunar month.
        QCOMPARE(t.MaxMonthDays(), solar.daysInMonth());
        QCOMPARE(TransDate::toSolar(year, month, day, leap), solar);
    }

    // Before 1900-01-01 and after the lunar year 2056 the tables say nothing: the
    // conversion ends with an empty lunar date whose key matches no member.
    void outsideTheTables_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::newRow("1899-12-31") << QDate(1899, 12, 31);
        QTest::newRow("1800-06-01") << QDate(1800, 6, 1);
        QTest::newRow("2057-03-05") << QDate(2057, 3, 5);
        QTest::newRow("2200-01-01") << QDate(2200, 1, 1);
        QTest::newRow("no date") << QDate();
    }
    void outsideTheTables()
    {
        QFETCH(QDate, solar);
        TransDate t;
        // A valid date is set first, so the test proves the lunar fields are cleared rather than
        // left over from 2012.
        t.setDate(QDate(2012, 9, 17));
        t.setDate(solar);
        const LunarCalendarDate *l = t.LunarDate();
        QVERIFY(!l->isValid());
        QCOMPARE(l->lYear(), 0);
        QCOMPARE(l->lMonth(), 0);
        QCOMPARE(l->lDay(), 0);
        QCOMPARE(l->MaxMonthDays(), 0);
        QCOMPARE(l->key(), u"0000"_s);
        QCOMPARE(t.LunarText(), QString());
        QCOMPARE(t.Date(), solar);
    }

    void tables()
    {
        QCOMPARE(TransDate::firstDate(), QDate(1900, 1, 1));
        QCOMPARE(TransDate::lastDate(), QDate(2057, 3, 4));
        // 1900: 29 30 29 29 30 29 30 30, leap 8th 29, 30 30 29 30.
        const int m1900[] = {29, 30, 29, 29, 30, 29, 30, 30, 30, 30, 29, 30};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(TransDate::monthDays(1900, m), m1900[m - 1]);
        QCOMPARE(TransDate::leapMonth(1900), 8);
        QCOMPARE(TransDate::leapMonthDays(1900), 29);
        // 384 is the twelve ordinary months, 355 days in all, plus the 29-day leap 8th month.
        QCOMPARE(TransDate::yearDays(1900), 384);
        // 2012: 30 29 30 30, leap 4th 29, 30 29 30 29 30 29 30 29.
        const int m2012[] = {30, 29, 30, 30, 30, 29, 30, 29, 30, 29, 30, 29};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(TransDate::monthDays(2012, m), m2012[m - 1]);
        QCOMPARE(TransDate::leapMonth(2012), 4);
        QCOMPARE(TransDate::yearDays(2012), 384);
        QCOMPARE(TransDate::leapMonth(2024), 0);
        QCOMPARE(TransDate::yearDays(2024), 354);
        QCOMPARE(TransDate::leapMonth(1984), 10);
        QCOMPARE(TransDate::leapMonth(2033), 11);
        QCOMPARE(TransDate::leapMonth(2056), 8);
        QCOMPARE(TransDate::monthDays(2057, 1), 30);
        // yearDays gives 0 for years the tables do not cover, on both sides.
        QCOMPARE(TransDate::yearDays(2057), 0);
        QCOMPARE(TransDate::yearDays(1899), 0);
    }

    // Every day the tables cover: each follows the previous one by one lunar day, the
    // lunar year changes only at the first day of the first month, and the way back
    // gives the same solar day.
    void everyDayWalksOn()
    {
        TransDate t;
        t.setDate(TransDate::firstDate());
        // The walk starts from the first covered day and carries the previous lunar date in y, m,
        // d, leap and len.
        int y = t.LunarDate()->lYear(), m = t.LunarDate()->lMonth(), d = t.LunarDate()->lDay();
        bool leap = t.LunarDate()->FlagLeapMonth();
        int len = t.LunarDate()->MaxMonthDays();
        int days = 0;
        for (QDate s = TransDate::firstDate().addDays(1); s <= TransDate::lastDate(); s = s.addDays(1), ++days) {
            t.setDate(s);
            const LunarCalendarDate *l = t.LunarDate();
            if (d < len) {
                QVERIFY2(l->lYear() == y && l->lMonth() == m && l->FlagLeapMonth() == leap && l->lDay() == d + 1,
                         qPrintable(s.toString(Qt::ISODate)));
            } else if (!leap && TransDate::leapMonth(y) == m) {
                QVERIFY2(l->lYear() == y && l->lMonth() == m && l->FlagLeapMonth() && l->lDay() == 1,
                         qPrintable(s.toString(Qt::ISODate)));
            } else {
                QVERIFY2(l->lDay() == 1 && !l->FlagLeapMonth()
                             && (m == 12 ? l->lYear() == y + 1 && l->lMonth() == 1 : l->lYear() == y && l->lMonth() == m + 1),
                         qPrintable(s.toString(Qt::ISODate)));
            }
            QCOMPARE(TransDate::toSolar(l->lYear(), l->lMonth(), l->lDay(), l->FlagLeapMonth()), s);
            y = l->lYear(), m = l->lMonth(), d = l->lDay(), leap = l->FlagLeapMonth(), len = l->MaxMonthDays();
        }
        QCOMPARE(y, 2056);
        QCOMPARE(m, 12);
        QCOMPARE(d, len);
        // This guards that the loop really ran over the whole range, roughly 157 years of days.
        QVERIFY(days > 57000);
    }

    void onChangeOncePerChange()
    {
        TransDate t;
        QSignalSpy changed(&t, &TransDate::OnChange);
        QSignalSpy lunarChanged(t.LunarDate(), &LunarCalendarDate::OnChange);
        // Setting the same date twice emits only once from each object.
        t.setDate(QDate(2012, 9, 17));
        t.setDate(QDate(2012, 9, 17));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(lunarChanged.count(), 1);
        t.setDate(QDate(2012, 9, 18));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(lunarChanged.count(), 2);
        // Between two dates outside the tables the lunar date stays empty.
        t.setDate(QDate(1800, 1, 1));
        t.setDate(QDate(1800, 1, 2));
        QCOMPARE(changed.count(), 4);
        QCOMPARE(lunarChanged.count(), 3);
    }

    // Setting the lunar values moves the solar date by the way back.
    void lunarValuesMoveTheDate()
    {
        TransDate t;
        t.setDate(QDate(2020, 4, 23));   // 4th month, day 1
        QSignalSpy changed(&t, &TransDate::OnChange);
        // Turning the leap flag on keeps month 4 day 1 and moves to the twin's first day,
        // 2020-05-23.
        t.setLeapMonth(true);
        QCOMPARE(t.Date(), QDate(2020, 5, 23));
        QCOMPARE(t.LunarText(), u"2020年 闰4月 1日"_s);
        // Edits made through the lunar object move t's solar date as well.
        t.LunarDate()->setFlagLeapMonth(false);
        QCOMPARE(t.Date(), QDate(2020, 4, 23));
        QCOMPARE(changed.count(), 2);
        // Day 30 of the ordinary 4th month is 2020-05-22, the day before the leap twin starts.
        t.LunarDate()->setLDay(30);
        QCOMPARE(t.Date(), QDate(2020, 5, 22));
        // Into the leap twin of 29 days: the day is cut to 29.
        t.setLeapMonth(true);
        QCOMPARE(t.LunarText(), u"2020年 闰4月 29日"_s);
        // A month without a leap twin stays ordinary.
        t.LunarDate()->set(2012, 8, 2, true);
        QCOMPARE(t.Date(), QDate(2012, 9, 17));
        QVERIFY(!t.LeapMonth());
        // Changing only the year keeps month 8 day 2, which lands on 2013-09-06.
        t.LunarDate()->setLYear(2013);
        QCOMPARE(t.LunarText(), u"2013年 8月 2日"_s);
        // Nothing to move to: the date stays.
        t.LunarDate()->setLYear(2100);
        QCOMPARE(t.Date(), QDate(2013, 9, 6));
        // Invalid lunar values give an invalid QDate. The 8th month of 2012 has 29 days, 2012 has
        // no leap 5th month, and the 11th month of 1899 comes before the tables start.
        QCOMPARE(TransDate::toSolar(2012, 8, 30, false), QDate());
        QCOMPARE(TransDate::toSolar(2012, 5, 1, true), QDate());
        QCOMPARE(TransDate::toSolar(1899, 11, 1, false), QDate());
    }

    void derivedValues()
    {
        TransDate t;
        t.setDate(QDate(2012, 9, 30));   // 2012年 8月 15日, a Sunday
        const LunarCalendarDate *l = t.LunarDate();
        QCOMPARE(l->cYear(), u"壬辰"_s);
        QCOMPARE(l->cMonth(), u"己酉"_s);
        QCOMPARE(l->cDay(), u"甲午"_s);
        QCOMPARE(l->AnimalYear(), u"龙"_s);
        QCOMPARE(l->FeastOfLunar(), u"中秋节"_s);
        QCOMPARE(t.Constellation(), u"天秤座"_s);
        // By default Sunday counts as day 1; with ISO 8601 it is day 7.
        QCOMPARE(t.Week(), 1);
        t.setISO8601(true);
        QCOMPARE(t.Week(), 7);
        // l is the pointer taken above; it follows t to the new date, here the first day of lunar
        // 1900.
        t.setDate(QDate(1900, 1, 31));
        QCOMPARE(l->cYear(), u"庚子"_s);
        QCOMPARE(l->cMonth(), u"戊寅"_s);
        QCOMPARE(l->cDay(), u"甲辰"_s);
        QCOMPARE(l->FeastOfLunar(), u"春节"_s);
        // 2025-01-28 is the last day of lunar 2024, 12th month day 29, which is new year's eve.
        t.setDate(QDate(2025, 1, 28));
        QCOMPARE(l->FeastOfLunar(), u"除夕"_s);
        t.setDate(QDate(2024, 10, 1));
        QCOMPARE(t.Feast(), u"国庆节"_s);
    }
};

ODV_TEST(TransDateTest)
#include "tst_transdate.moc"
