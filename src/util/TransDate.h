#pragma once
#include <QDate>
#include <QObject>
#include <QString>

class TransDate;

// The lunar date of a TransDate's solar date. Setting one of its values moves the
// owner's solar date to the matching day.
class LunarCalendarDate : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MaxMonthDays READ MaxMonthDays NOTIFY OnChange)
    Q_PROPERTY(int lYear READ lYear WRITE setLYear NOTIFY OnChange)
    Q_PROPERTY(int lMonth READ lMonth WRITE setLMonth NOTIFY OnChange)
    Q_PROPERTY(int lDay READ lDay WRITE setLDay NOTIFY OnChange)
    Q_PROPERTY(QString cYear READ cYear NOTIFY OnChange)
    Q_PROPERTY(QString cMonth READ cMonth NOTIFY OnChange)
    Q_PROPERTY(QString cDay READ cDay NOTIFY OnChange)
    Q_PROPERTY(bool FlagLeapMonth READ FlagLeapMonth WRITE setFlagLeapMonth NOTIFY OnChange)
    Q_PROPERTY(QString AnimalYear READ AnimalYear NOTIFY OnChange)
    Q_PROPERTY(QString FeastOfLunar READ FeastOfLunar NOTIFY OnChange)
public:
    int MaxMonthDays() const { return m_monthDays; }
    int lYear() const { return m_year; }
    int lMonth() const { return m_month; }
    int lDay() const { return m_day; }
    bool FlagLeapMonth() const { return m_leap; }
    // Stem-branch names of the lunar year, month (by lunar months) and day.
    QString cYear() const;
    QString cMonth() const;
    QString cDay() const;
    QString AnimalYear() const;
    QString FeastOfLunar() const;

    // False for solar dates the tables do not cover (before 1900-01-01 or after the
    // last day of the lunar year 2056): every value is then 0 and every text empty.
    bool isValid() const { return m_month > 0; }
    // The birthday key "MMDD"; a leap month gives the key of its ordinary month.
    // "0000" (matching no member) outside the tables.
    QString key() const;

    // Each moves the owner's solar date; a day beyond the month's length is cut to
    // its last day, and a leap flag without a leap twin is dropped.
    void setLYear(int year);
    void setLMonth(int month);
    void setLDay(int day);
    void setFlagLeapMonth(bool leap);
    void set(int year, int month, int day, bool leap);

signals:
    void OnChange();

private:
    friend class TransDate;
    explicit LunarCalendarDate(TransDate *owner);
    TransDate *m_owner;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    bool m_leap = false;
    int m_monthDays = 0;
    int m_dayIndex = 0;   // days since 1899-12-31, for the stem-branch of the day
};

// The calendar component: a solar date with its lunar date and a few derived values.
// The lunar tables cover the lunar years 1900 to 2056.
class TransDate : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MaxMonthDays READ MaxMonthDays NOTIFY OnChange)
    Q_PROPERTY(LunarCalendarDate *LunarDate READ LunarDate CONSTANT)
    Q_PROPERTY(QString Constellation READ Constellation NOTIFY OnChange)
    Q_PROPERTY(bool ISO8601 READ ISO8601 WRITE setISO8601 NOTIFY OnChange)
    Q_PROPERTY(int Week READ Week NOTIFY OnChange)
    Q_PROPERTY(QDate Date READ Date WRITE setDate NOTIFY OnChange)
    Q_PROPERTY(QString Feast READ Feast NOTIFY OnChange)
    Q_PROPERTY(bool LeapMonth READ LeapMonth WRITE setLeapMonth NOTIFY OnChange)
public:
    explicit TransDate(QObject *parent = nullptr);

    QDate Date() const { return m_date; }
    // Converts the date; setting the date it already holds does nothing.
    void setDate(const QDate &date);
    LunarCalendarDate *LunarDate() const { return m_lunar; }
    // Days of the solar month of Date.
    int MaxMonthDays() const { return m_date.isValid() ? m_date.daysInMonth() : 0; }
    // Weekday of Date: Monday = 1 with ISO8601, otherwise Sunday = 1.
    int Week() const;
    bool ISO8601() const { return m_iso; }
    void setISO8601(bool on);
    QString Constellation() const;
    QString Feast() const;
    // Whether the lunar date lies in a leap month; changing it moves Date between the
    // ordinary month and its leap twin when the month has one.
    bool LeapMonth() const { return m_lunar->FlagLeapMonth(); }
    void setLeapMonth(bool leap);

    // The lunar date as text: "2012年 9月 2日", "2020年 闰4月 1日"; empty outside the tables.
    QString LunarText() const;
    QString TextYear = QStringLiteral("年");
    QString TextMonth = QStringLiteral("月");
    QString TextDay = QStringLiteral("日");
    QString TextLeap = QStringLiteral("闰");

    // The birthday key of a solar date (what setting Date and reading the key gives).
    static QString lunarKey(const QDate &solar);

    // The tables: month lengths (30 outside the years covered), the leap month of a
    // year (0 for none), the leap month's length and the year's length (0 outside).
    static int monthDays(int year, int month);
    static int leapMonth(int year);
    static int leapMonthDays(int year);
    static int yearDays(int year);
    // The solar date of a lunar date; an invalid date when there is no such day.
    static QDate toSolar(int year, int month, int day, bool leap);
    // The first and last solar days the conversion covers.
    static QDate firstDate();
    static QDate lastDate();

signals:
    void OnChange();

private:
    friend class LunarCalendarDate;
    void convert();
    QDate m_date;
    bool m_iso = false;
    LunarCalendarDate *m_lunar;
};
