/*
 * Converts solar dates to lunar dates and back for the lunar years 1900 to 2056. It also derives
 * stem-branch names, the zodiac animal, star sign, weekday and feast names. MonthBits gives the
 * month lengths and LeapNibbles the leap months. yearStarts sums them into day offsets, so convert
 * can binary-search the year and toSolar can add the offsets back. TransDate holds the solar date
 * and refills its LunarCalendarDate in convert whenever that date changes. The lunar setters go
 * the other way, through toSolar and setDate, and each object emits its own OnChange.
 */
#include "TransDate.h"
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// Years is 157, the number of entries in each table; every table is indexed by year - FirstYear.
constexpr int FirstYear = 1900;
constexpr int LastYear = 2056;
constexpr int Years = LastYear - FirstYear + 1;

// Month sizes, one word per lunar year from bit 15 down: set = 30 days, clear = 29.
// A leap month's bit follows the bit of the month it doubles.
constexpr std::array<quint16, Years> MonthBits = {
    0x4B68, 0x4AE0, 0xA570, 0x5268, 0xD260, 0xD950, 0x6AA8, 0x56A0, 0x9AD0, 0x4AE8,   // 1900
    0x4AE0, 0xA4D8, 0xA4D0, 0xD250, 0xD548, 0xB550, 0x56A0, 0x96D0, 0x95B0, 0x49B8,   // 1910
    0x49B0, 0xA4B0, 0xB258, 0x6A50, 0x6D40, 0xADA8, 0x2B60, 0x9570, 0x4978, 0x4970,   // 1920
    0x64B0, 0xD4A0, 0xEA50, 0x6D48, 0x5AD0, 0x2B60, 0x9370, 0x92E0, 0xC968, 0xC950,   // 1930
    0xD4A0, 0xDA50, 0xB550, 0x56A0, 0xAAD8, 0x25D0, 0x92D0, 0xC958, 0xA950, 0xB4A8,   // 1940
    0x6CA0, 0xB550, 0x55A8, 0x4DA0, 0xA5B0, 0x52B8, 0x52B0, 0xA950, 0xE950, 0x6AA0,   // 1950
    0xAD50, 0xAB50, 0x4B60, 0xA570, 0xA570, 0x5260, 0xE930, 0xD950, 0x5AA8, 0x56A0,   // 1960
    0x96D0, 0x4AE8, 0x4AD0, 0xA4D0, 0xD268, 0xD250, 0xD528, 0xB540, 0xB6A0, 0x96D0,   // 1970
    0x95B0, 0x49B0, 0xA4B8, 0xA4B0, 0xB258, 0x6A50, 0x6D40, 0xADA0, 0xAB60, 0x9370,   // 1980
    0x4978, 0x4970, 0x64B0, 0x6A50, 0xEA50, 0x6B28, 0x5AC0, 0xAB60, 0x9368, 0x92E0,   // 1990
    0xC960, 0xD4A8, 0xD4A0, 0xDA50, 0x5AA8, 0x56A0, 0xAAD8, 0x25D0, 0x92D0, 0xC958,   // 2000
    0xA950, 0xB4A0, 0xB550, 0xB550, 0x55A8, 0x4BA0, 0xA5B0, 0x52B8, 0x52B0, 0xA930,   // 2010
    0x74A8, 0x6AA0, 0xAD50, 0x4DA8, 0x4B60, 0x9570, 0xA4E0, 0xD260, 0xE930, 0xD530,   // 2020
    0x5AA0, 0x6B50, 0x96D0, 0x4AE8, 0x4AD0, 0xA4D0, 0xD258, 0xD250, 0xD520, 0xDAA0,   // 2030
    0xB5A0, 0x56D0, 0x4AD8, 0x49B0, 0xA4B8, 0xA4B0, 0xAA50, 0xB528, 0x6D20, 0xADA0,   // 2040
    0x55B0, 0x9370, 0x4978, 0x4970, 0x4970, 0x6A50, 0xEA50,                           // 2050
};

// Leap month of each year (0 = none), kept two years per byte as the tables go: the
// even year in the high nibble.
constexpr std::array<quint8, Years> LeapList = {
    8, 0, 0, 5, 0, 0, 4, 0, 0, 2,    // 1900
    0, 6, 0, 0, 5, 0, 0, 2, 0, 7,    // 1910
    0, 0, 5, 0, 0, 4, 0, 0, 2, 0,    // 1920
    6, 0, 0, 5, 0, 0, 3, 0, 7, 0,    // 1930
    0, 6, 0, 0, 4, 0, 0, 2, 0, 7,    // 1940
    0, 0, 5, 0, 0, 3, 0, 8, 0, 0,    // 1950
    6, 0, 0, 4, 0, 0, 3, 0, 7, 0,    // 1960
    0, 5, 0, 0, 4, 0, 8, 0, 0, 6,    // 1970
    0, 0, 4, 0, 10, 0, 0, 6, 0, 0,   // 1980
    5, 0, 0, 3, 0, 8, 0, 0, 5, 0,    // 1990
    0, 4, 0, 0, 2, 0, 7, 0, 0, 5,    // 2000
    0, 0, 4, 0, 9, 0, 0, 6, 0, 0,    // 2010
    4, 0, 0, 2, 0, 6, 0, 0, 5, 0,    // 2020
    0, 3, 0, 11, 0, 0, 6, 0, 0, 5,   // 2030
    0, 0, 2, 0, 7, 0, 0, 5, 0, 0,    // 2040
    3, 0, 8, 0, 6, 0, 8,             // 2050
};
// Packs LeapList two years per byte at compile time. Index i goes into byte i/2, in the high
// nibble when i is even. With 157 years this gives 79 bytes, and the low nibble of the last byte
// stays 0. Every leap value has to fit in four bits.
constexpr std::array<quint8, (Years + 1) / 2> LeapNibbles = [] {
    std::array<quint8, (Years + 1) / 2> packed{};
    for (size_t i = 0; i < LeapList.size(); ++i)
        packed[i / 2] |= quint8(i % 2 == 0 ? LeapList[i] << 4 : LeapList[i]);
    return packed;
}();

// Guards every table lookup; bitDays and yearStarts index the tables without checking, so their
// callers test this first.
bool covered(int year) { return year >= FirstYear && year <= LastYear; }

// Returns 0 for uncovered years, the same as "no leap month", so callers need no separate range
// check for the leap month.
int leapOf(int year)
{
    if (!covered(year))
        return 0;
    int i = year - FirstYear;
    quint8 b = LeapNibbles[size_t(i / 2)];
    // For example year 1903 gives i = 3, byte 1 and the low nibble; year 1902 gives i = 2, byte 1
    // and the high nibble.
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

// Bit 15 belongs to the first month. There is no bounds check: only covered years may reach here.
int bitDays(int year, int bit) { return (MonthBits[size_t(year - FirstYear)] >> bit) & 1 ? 30 : 29; }

int ordinaryDays(int year, int month)
{
    if (!covered(year) || month < 1 || month > 12)
        return 30;
    int leap = leapOf(year);
    // Month m reads bit 16 - m up to the leap month, whose twin takes the next bit (15 - leap), so
    // every later month moves down one bit. With leap 4, months 1 to 4 read bits 15 to 12, the
    // leap month bit 11, and month 5 bit 10 (15 - 5).
    return bitDays(year, leap && month > leap ? 15 - month : 16 - month);
}

int leapDays(int year)
{
    int leap = leapOf(year);
    // Gives 0 when there is no leap month; uncovered years also give 0 here, through leapOf,
    // without reading MonthBits.
    return leap ? bitDays(year, 15 - leap) : 0;
}

// The twelve ordinary months plus the leap month; 0 for uncovered years.
int lengthOf(int year)
{
    if (!covered(year))
        return 0;
    int sum = 0;
    for (int m = 1; m <= 12; ++m)
        sum += ordinaryDays(year, m);
    return sum + leapDays(year);
}

// Days from 1900-01-31 (lunar 1900-01-01) to the first day of each lunar year, and
// one past the end of the tables, so that a date is found without walking the years.
const std::array<int, Years + 1> &yearStarts()
{
    // Built once on first use. s[0] = 0, s[i] is the day offset of lunar year 1900 + i, and
    // s[Years] is the total number of covered days. That last entry bounds convert and lastDate.
    static const std::array<int, Years + 1> starts = [] {
        std::array<int, Years + 1> s{};
        for (int i = 0; i < Years; ++i)
            s[size_t(i + 1)] = s[size_t(i)] + lengthOf(FirstYear + i);
        return s;
    }();
    return starts;
}

// n = julianDay - Day0 gives 1 for 1900-01-01, which puts lunar 1900-01-01 (1900-01-31) at n = 31.
const qint64 Day0 = QDate(1899, 12, 31).toJulianDay();   // day number 0
constexpr int DaysBeforeLunar1900 = 31;                   // 1900-01-31 is day 31

const QString Stems = u"甲乙丙丁戊己庚辛壬癸"_s;
const QString Branches = u"子丑寅卯辰巳午未申酉戌亥"_s;
const QString Animals = u"鼠牛虎兔龙蛇马羊猴鸡狗猪"_s;

QString sixty(int index)
{
    // The double modulo maps negative indexes into 0..59 (for example -1 becomes 59). The stem
    // comes from index % 10 and the branch from index % 12, so index 0 is 甲子.
    index = ((index % 60) + 60) % 60;
    return QString(Stems.at(index % 10)) + Branches.at(index % 12);
}
} // namespace

// ---------------------------------------------------------------------------------

LunarCalendarDate::LunarCalendarDate(TransDate *owner) : QObject(owner), m_owner(owner) {}

QString LunarCalendarDate::key() const
{
    // For example month 8 and day 15 give "0815". Outside the tables both fields are 0, so the key
    // is "0000". m_leap takes no part in the key.
    return u"%1%2"_s.arg(m_month, 2, 10, QChar(u'0')).arg(m_day, 2, 10, QChar(u'0'));
}

// The shift by 4 puts years such as 1984 (1984 - 4 = 1980, a multiple of 60) at index 0, 甲子.
QString LunarCalendarDate::cYear() const { return isValid() ? sixty(m_year - 4) : QString(); }

QString LunarCalendarDate::cMonth() const
{
    // The first month of 1900 was 戊寅 (14 in the cycle); a leap month keeps the name
    // of the month it doubles.
    return isValid() ? sixty((m_year - FirstYear) * 12 + m_month - 1 + 14) : QString();
}

QString LunarCalendarDate::cDay() const
{
    // 1899-12-31 was 癸酉 (9 in the cycle).
    return isValid() ? sixty(m_dayIndex + 9) : QString();
}

QString LunarCalendarDate::AnimalYear() const
{
    // Uses the same shift by 4 as cYear, normalized for negative values.
    return isValid() ? QString(Animals.at(((m_year - 4) % 12 + 12) % 12)) : QString();
}

QString LunarCalendarDate::FeastOfLunar() const
{
    // Leap months get no feast, so a doubled month does not repeat the feasts of its ordinary
    // twin.
    if (!isValid() || m_leap)
        return {};
    struct Feast {
        int month, day;
        const char16_t *name;
    };
    static const Feast feasts[] = {{1, 1, u"春节"},  {1, 15, u"元宵节"}, {2, 2, u"龙抬头"}, {5, 5, u"端午节"},
                                   {7, 7, u"七夕"},  {7, 15, u"中元节"}, {8, 15, u"中秋节"}, {9, 9, u"重阳节"},
                                   {12, 8, u"腊八"}, {12, 23, u"小年"}};
    for (const Feast &f : feasts)
        if (f.month == m_month && f.day == m_day)
            return QString::fromUtf16(f.name);
    // Compares with m_monthDays, so 除夕 falls on day 29 or day 30 depending on the length of that
    // year's twelfth month.
    if (m_month == 12 && m_day == m_monthDays)
        return u"除夕"_s;
    return {};
}

// Each setter replaces one field, keeps the other three and goes through set. The lunar fields
// change only when the owner's setDate runs convert.
void LunarCalendarDate::setLYear(int year) { set(year, m_month, m_day, m_leap); }
void LunarCalendarDate::setLMonth(int month) { set(m_year, month, m_day, m_leap); }
void LunarCalendarDate::setLDay(int day) { set(m_year, m_month, day, m_leap); }
void LunarCalendarDate::setFlagLeapMonth(bool leap) { set(m_year, m_month, m_day, leap); }

void LunarCalendarDate::set(int year, int month, int day, bool leap)
{
    // A month outside 1..12 or a day below 1 leaves the date as it is.
    if (month < 1 || month > 12 || day < 1)
        return;
    if (leap && TransDate::leapMonth(year) != month)
        leap = false;
    // The day is clipped to the month's length; for example day 30 in a 29-day month becomes day
    // 29. Years outside the tables make toSolar return an invalid date, so nothing moves.
    int len = leap ? TransDate::leapMonthDays(year) : TransDate::monthDays(year, month);
    QDate solar = TransDate::toSolar(year, month, std::min(day, len), leap);
    // setDate returns early when the day is the same, so a set that lands on the current day emits
    // nothing.
    if (solar.isValid())
        m_owner->setDate(solar);
}

// ---------------------------------------------------------------------------------

TransDate::TransDate(QObject *parent) : QObject(parent), m_lunar(new LunarCalendarDate(this)) {}

void TransDate::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    convert();
    // Emitted after convert, so listeners already read the new lunar values.
    emit OnChange();
}

void TransDate::convert()
{
    LunarCalendarDate &l = *m_lunar;
    // Convert clears and refills all six fields every time. The snapshot lets it emit the lunar
    // OnChange only when one of them really differs.
    const int before[] = {l.m_year, l.m_month, l.m_day, int(l.m_leap), l.m_monthDays, l.m_dayIndex};
    l.m_year = l.m_month = l.m_day = l.m_monthDays = l.m_dayIndex = 0;
    l.m_leap = false;

    const auto &starts = yearStarts();
    // An invalid date gives n = -1, which matches neither branch, so every field stays 0 and
    // isValid is false.
    qint64 n = m_date.isValid() ? m_date.toJulianDay() - Day0 : -1;
    // n from 1 to 30 covers 1900-01-01 to 1900-01-30: days 1 to 30 of the twelfth month of lunar
    // 1899, so the day equals n.
    if (n >= 1 && n < DaysBeforeLunar1900) {
        // The last month of the lunar year 1899.
        l.m_year = FirstYear - 1;
        l.m_month = 12;
        l.m_day = int(n);
        l.m_monthDays = 30;
        l.m_dayIndex = int(n);
    } else if (n >= DaysBeforeLunar1900 && n - DaysBeforeLunar1900 < starts.back()) {
        // Outside these two branches (before 1900-01-01, after the lunar year 2056) the
        // tables say nothing, and the lunar date stays empty.
        int rest = int(n - DaysBeforeLunar1900);
        // upper_bound finds the first year start greater than rest, and the entry before it is the
        // year holding rest. For example rest = 0 stops at starts[1], giving index 0, which is
        // 1900. The branch condition rest < starts.back() keeps the result inside the tables.
        auto it = std::upper_bound(starts.begin(), starts.end(), rest) - 1;
        int year = FirstYear + int(it - starts.begin());
        rest -= *it;
        int leap = leapOf(year);
        int month = 1;
        bool inLeap = false;
        // Subtracts month lengths in calendar order. A leap month is tried right after its
        // ordinary twin, because it follows that month. The loop ends inside the year because rest
        // is less than the year's length.
        for (;; ++month) {
            int len = ordinaryDays(year, month);
            if (rest < len)
                break;
            rest -= len;
            if (month == leap) {
                if (rest < leapDays(year)) {
                    inLeap = true;
                    break;
                }
                rest -= leapDays(year);
            }
        }
        l.m_year = year;
        l.m_month = month;
        // rest is now the 0-based offset inside the month.
        l.m_day = rest + 1;
        l.m_leap = inLeap;
        l.m_monthDays = inLeap ? leapDays(year) : ordinaryDays(year, month);
        l.m_dayIndex = int(n);
    }
    const int after[] = {l.m_year, l.m_month, l.m_day, int(l.m_leap), l.m_monthDays, l.m_dayIndex};
    if (!std::equal(std::begin(before), std::end(before), std::begin(after)))
        emit l.OnChange();
}

int TransDate::Week() const
{
    if (!m_date.isValid())
        return 0;
    int iso = m_date.dayOfWeek();   // Monday = 1 ... Sunday = 7
    // Without ISO the week starts on Sunday: Sunday 7 gives 7 % 7 + 1 = 1, Monday 1 gives 2, and
    // Saturday 6 gives 7.
    return m_iso ? iso : iso % 7 + 1;
}

void TransDate::setISO8601(bool on)
{
    if (on == m_iso)
        return;
    // Emitted because Week depends on m_iso, although the date did not change.
    m_iso = on;
    emit OnChange();
}

QString TransDate::Constellation() const
{
    if (!m_date.isValid())
        return {};
    // The first day of each sign, by solar month; before it the previous sign holds.
    static const int firstDay[] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 23, 22};
    static const char16_t *signs[] = {u"摩羯座", u"水瓶座", u"双鱼座", u"白羊座", u"金牛座", u"双子座",
                                      u"巨蟹座", u"狮子座", u"处女座", u"天秤座", u"天蝎座", u"射手座"};
    int m = m_date.month();
    // For example January 25: m = 1 and 25 >= 20 give index 1, 水瓶座. January 10 gives index 0, 摩羯座.
    // December 25 gives 12 % 12 = 0, so the year's last sign wraps to 摩羯座.
    int i = m_date.day() >= firstDay[m - 1] ? m % 12 : m - 1;
    return QString::fromUtf16(signs[i]);
}

QString TransDate::Feast() const
{
    if (!m_date.isValid())
        return {};
    struct F {
        int month, day;
        const char16_t *name;
    };
    static const F feasts[] = {{1, 1, u"元旦"},    {2, 14, u"情人节"}, {3, 8, u"妇女节"},  {3, 12, u"植树节"},
                               {5, 1, u"劳动节"},  {5, 4, u"青年节"},  {6, 1, u"儿童节"},  {7, 1, u"建党节"},
                               {8, 1, u"建军节"},  {9, 10, u"教师节"}, {10, 1, u"国庆节"}, {12, 25, u"圣诞节"}};
    // Fixed solar days only; the first match wins, and any other day has no feast.
    for (const F &f : feasts)
        if (f.month == m_date.month() && f.day == m_date.day())
            return QString::fromUtf16(f.name);
    return {};
}

void TransDate::setLeapMonth(bool leap)
{
    // set drops the flag when the month has no leap twin, and in that case the date and the flag
    // stay as they were.
    if (leap != m_lunar->FlagLeapMonth())
        m_lunar->setFlagLeapMonth(leap);
}

QString TransDate::LunarText() const
{
    const LunarCalendarDate &l = *m_lunar;
    if (!l.isValid())
        return {};
    // A leap month puts TextLeap before its number. The four text members are public fields, so
    // the words can be replaced.
    return QString::number(l.lYear()) + TextYear + u' ' + (l.FlagLeapMonth() ? TextLeap : QString())
         + QString::number(l.lMonth()) + TextMonth + u' ' + QString::number(l.lDay()) + TextDay;
}

QString TransDate::lunarKey(const QDate &solar)
{
    // The lunar object is a QObject child of t, so it goes away with t once the key is read.
    TransDate t;
    t.setDate(solar);
    return t.LunarDate()->key();
}

int TransDate::monthDays(int year, int month)
{
    // Only lunar 1899's twelfth month is known, and only through convert's first branch, as 30
    // days.
    if (year == FirstYear - 1 && month == 12)
        return 30;
    return ordinaryDays(year, month);
}

int TransDate::leapMonth(int year) { return leapOf(year); }
int TransDate::leapMonthDays(int year) { return covered(year) ? leapDays(year) : 0; }
int TransDate::yearDays(int year) { return lengthOf(year); }

QDate TransDate::toSolar(int year, int month, int day, bool leap)
{
    // The inverse of convert's first branch: day d of month 12 maps to n = d.
    if (year == FirstYear - 1) {
        if (month == 12 && !leap && day >= 1 && day < DaysBeforeLunar1900)
            return QDate::fromJulianDay(Day0 + day);
        return {};
    }
    if (!covered(year) || month < 1 || month > 12 || day < 1)
        return {};
    int leapM = leapOf(year);
    // A leap month is asked for, but the year's leap month is another month or there is none.
    if (leap && leapM != month)
        return {};
    int len = leap ? leapDays(year) : ordinaryDays(year, month);
    if (day > len)
        return {};
    // Starts from the offset of the year, then adds each earlier month, plus the leap month
    // whenever it comes before the month asked for.
    int offset = yearStarts()[size_t(year - FirstYear)];
    for (int m = 1; m < month; ++m) {
        offset += ordinaryDays(year, m);
        if (m == leapM)
            offset += leapDays(year);
    }
    // A leap twin comes after the ordinary month of the same number, so that month is skipped as
    // well.
    if (leap)
        offset += ordinaryDays(year, month);
    // For example lunar 1900-1-1 gives offset 0 and day 1, so Day0 + 31, which is 1900-01-31,
    // matching convert.
    return QDate::fromJulianDay(Day0 + DaysBeforeLunar1900 + offset + day - 1);
}

// n = 1, the first day that convert's first branch accepts.
QDate TransDate::firstDate() { return QDate::fromJulianDay(Day0 + 1); }

// The last n for which n - 31 < starts.back() holds.
QDate TransDate::lastDate() { return QDate::fromJulianDay(Day0 + DaysBeforeLunar1900 + yearStarts().back() - 1); }
