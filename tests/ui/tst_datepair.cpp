#include "TestMain.h"
#include "ui/DatePair.h"
#include <QCalendarWidget>
#include <QDateEdit>

using namespace Qt::StringLiterals;

class DatePairTest : public QObject {
    Q_OBJECT
private slots:
    // A "from" moved after the "to" carries the "to" along, when the typing ends and when
    // the calendar closes; the calendar is only made at the picker's first key or click.
    void keepsTheRangeInOrder()
    {
        QWidget w;
        QDateEdit *from = DatePair::picker(&w, u"DateTimePicker1"_s);
        QDateEdit *to = DatePair::picker(&w, u"DateTimePicker2"_s);
        DatePair::keepInOrder(from, to);
        QVERIFY(!from->findChild<QCalendarWidget *>());

        from->setDate(QDate(2026, 3, 1));
        to->setDate(QDate(2026, 2, 1));
        emit from->editingFinished();
        QCOMPARE(to->date(), QDate(2026, 3, 1));

        QTest::keyClick(from, Qt::Key_Up);   // the first key makes and watches the calendar
        QCalendarWidget *cal = from->findChild<QCalendarWidget *>();
        QVERIFY(cal);
        from->setDate(QDate(2026, 5, 9));
        QCOMPARE(to->date(), QDate(2026, 3, 1));
        cal->window()->show();
        cal->window()->hide();
        QCOMPARE(to->date(), QDate(2026, 5, 9));

        // and a "to" moved before the "from" carries the "from" back
        to->setDate(QDate(2026, 1, 2));
        emit to->editingFinished();
        QCOMPARE(from->date(), QDate(2026, 1, 2));
    }
};

ODV_TEST(DatePairTest)
#include "tst_datepair.moc"
