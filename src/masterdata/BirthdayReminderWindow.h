#pragma once
#include "ui/ListWindow.h"
#include <QDate>
#include <QPointer>

class QLabel;
class QToolButton;
class TransDate;

// "5天内会员生日提醒": the members whose lunar birthday falls on one of the next five days
// (today counting as the first), one day at a time; the day after tomorrow first.
class BirthdayReminderWindow : public ListWindow {
    Q_OBJECT
public:
    explicit BirthdayReminderWindow(QWidget *parent = nullptr);
    // The main window's start-up check: the open reminder brought forward, or a new one.
    static void openWindow();

    QLabel *dayLabel = nullptr;
    QToolButton *fifthDayButton = nullptr;   // 第五天生日
    QToolButton *fourthDayButton = nullptr;   // 第四天生日
    QToolButton *dayAfterTomorrowButton = nullptr;   // 后天生日
    QToolButton *tomorrowButton = nullptr;   // 明天生日
    QToolButton *todayButton = nullptr;   // 今天生日
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    TransDate *TransDate1 = nullptr;

    // The day the reminders count from (today unless set).
    void setToday(const QDate &day) { m_today = day; }
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

private:
    void FormShow() override;
    // Day n from today (0 today … 4 the fifth day).
    void showDay(int n);
    QDate m_today;
};

extern QPointer<BirthdayReminderWindow> birthdayReminderWindow;
