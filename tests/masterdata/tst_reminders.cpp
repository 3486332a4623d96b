/*
 * Checks the birthday reminder window and the main window's start-up check that opens it. The
 * window lists members whose lunar key in bz falls on one of the five days from a set today.
 * ReminderFx seeds eight members around 2012-09-15, each day button selects one day, and closing
 * the window closes the shared members dataset.
 */
#include "PartiesFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "masterdata/BirthdayReminderWindow.h"
#include "print/ListLayout.h"
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// 2012-09-15 is the 30th (last) day of the 7th lunar month.
const QDate Day(2012, 9, 15);

// Keys 0730 to 0804 cover today and the next four lunar days; d shares 0802 but is unusable, g has
// no key, and h is solar with key 0915.
struct ReminderFx : PartiesFx {
    ReminderFx()
    {
        db.exec(u"INSERT INTO kh (bm,mc,yb,bz,ztbj) VALUES "
                u"('a','今天','阴历','0730','可用'),('b','明天','阴历','0801','可用'),"
                u"('c','后天','阳历','0802','可用'),('d','后天停用','阴历','0802','不可用'),"
                u"('e','第四天','阴历','0803','可用'),('f','第五天','阴历','0804','可用'),"
                u"('g','未知','未知',null,'可用'),('h','去年今天','阳历','0915','可用')"_s);
    }
};
} // namespace

class ReminderTest : public QObject {
    Q_OBJECT
private slots:
    void fiveDays()
    {
        ReminderFx f;
        auto *window = new BirthdayReminderWindow;
        // Set before OpenWindow so that the window's first query already uses Day.
        window->setToday(Day);
        OpenWindow<BirthdayReminderWindow> w(window);
        QCOMPARE(w->windowTitle(), u"5天内会员生日提醒"_s);
        QCOMPARE(w->dayLabel->text(), u"后天生日的会员"_s);
        // The default day is the day after tomorrow, 0802: c is listed by its key though solar, d
        // is listed though unusable, and h appears on no day.
        QCOMPARE(PartiesFx::shown(w->dataset(), u"bm"_s), (QStringList{u"c"_s, u"d"_s}));
        QCOMPARE(w->panelText(1), u"2"_s);
        QCOMPARE(w->panelText(3), u"默认显示后天生日的会员"_s);
        const QList<std::tuple<QToolButton *, QString, QStringList>> days = {
            {w->todayButton, u"今天生日的会员"_s, {u"a"_s}},
            {w->tomorrowButton, u"明天生日的会员"_s, {u"b"_s}},
            {w->dayAfterTomorrowButton, u"后天生日的会员"_s, {u"c"_s, u"d"_s}},
            {w->fourthDayButton, u"第四天生日的会员"_s, {u"e"_s}},
            {w->fifthDayButton, u"第五天生日的会员"_s, {u"f"_s}},
        };
        for (const auto &[button, label, found] : days) {
            button->click();
            QCOMPARE(w->dayLabel->text(), label);
            QCOMPARE(PartiesFx::shown(w->dataset(), u"bm"_s), found);
            QCOMPARE(w->panelText(1), QString::number(found.size()));
        }
        QVERIFY(f.msgs.shown.empty());
    }

    void printAndExport()
    {
        ReminderFx f;
        ShellSpy shell;
        createListLayouts();
        auto *window = new BirthdayReminderWindow;
        window->setToday(QDate(2012, 1, 1));
        OpenWindow<BirthdayReminderWindow> w(window);
        // No key falls within five days of 2012-01-01, so print is refused, while export still
        // sends one request.
        QCOMPARE(w->dataset()->recordCount(), 0);
        w->printButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"没有数据可打印，请先查询！"_s});
        w->exportButton->click();
        QCOMPARE(shell.requests.size(), 1);
        // Closing closes the shared member dataset.
        w->close();
        QVERIFY(!f.dm()->members->isOpen());
    }

    // The main window's start-up check opens the reminder only when someone is due.
    void openedByTheMainWindow()
    {
        ReminderFx f;
        {
            MainWindow main;
            // Nobody is due on 2012-06-01, so the check returns false and opens nothing; with Day
            // it returns true, and a second check reuses the same window.
            QVERIFY(!main.birthdayCheck(QDate(2012, 6, 1)));
            QVERIFY(!birthdayReminderWindow);
            QVERIFY(main.birthdayCheck(Day));
            QVERIFY(birthdayReminderWindow);
            QPointer<BirthdayReminderWindow> first = birthdayReminderWindow.data();
            QVERIFY(main.birthdayCheck(Day));
            QCOMPARE(birthdayReminderWindow.data(), first.data());
            birthdayReminderWindow->close();
            // Runs the deferred delete of the closed window, so the guarded global pointer is null
            // after the scope.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!birthdayReminderWindow);
    }
};

ODV_TEST(ReminderTest)
#include "tst_reminders.moc"
