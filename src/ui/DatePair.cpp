/*
 * Makes the query dialogs' date pickers and ties pairs of them together. watch runs an action when
 * editing finishes, and also when the calendar popup closes. The calendar is only hooked through
 * FirstPress at the first key or mouse press on the picker; FirstPress then removes and deletes
 * itself. keepInOrder watches both pickers so that each can push the other along. rangeRow builds
 * the check box and the pair and lays them into one grid row.
 */
#include "DatePair.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QDateEdit>
#include <QEvent>
#include <functional>

using namespace Qt::StringLiterals;

namespace DatePair {
namespace {
// Runs the action when the picker's calendar closes.
class CloseUp : public QObject {
public:
    // Parented to the date edit, so it is freed with the picker and not with the calendar window
    // it watches.
    CloseUp(QObject *owner, std::function<void()> action) : QObject(owner), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The popup hides both when a day is picked and when it is dismissed, so the action runs
        // in either case.
        if (e->type() == QEvent::Hide)
            m_action();
        // Never consumes the event, so the calendar still hides normally.
        return false;
    }

private:
    std::function<void()> m_action;
};

// The calendar is made at the first press of a key or a mouse button on the picker and
// watched from then on: making one for every picker up front cost each query dialog a few
// milliseconds of its opening.
class FirstPress : public QObject {
public:
    FirstPress(QDateEdit *edit, std::function<void()> action)
        : QObject(edit), m_edit(edit), m_action(std::move(action))
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Hooks the calendar once and then stops watching. It uses deleteLater because it is still
        // inside its own eventFilter call.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            if (QCalendarWidget *cal = m_edit->calendarWidget())
                cal->window()->installEventFilter(new CloseUp(m_edit, m_action));
            m_edit->removeEventFilter(this);
            deleteLater();
        }
        // The press still reaches the picker, so the same press opens the calendar.
        return false;
    }

private:
    QDateEdit *m_edit;
    std::function<void()> m_action;
};

void watch(QDateEdit *edit, const std::function<void()> &action)
{
    // The action is connected with the edit as context, so the connection ends when the edit goes.
    QObject::connect(edit, &QDateEdit::editingFinished, edit, action);
    edit->installEventFilter(new FirstPress(edit, action));
}
} // namespace

QDateEdit *picker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

void keepInOrder(QDateEdit *from, QDateEdit *to)
{
    watch(from, [from, to] {
        // Equal dates are left alone; only a "from" strictly after the "to" moves the "to" onto
        // the same day.
        if (from->date() > to->date())
            to->setDate(from->date());
    });
    watch(to, [from, to] {
        // The mirror rule: a "to" strictly before the "from" pulls the "from" back to the same
        // day.
        if (to->date() < from->date())
            from->setDate(to->date());
    });
}

void lastMonth(QDateEdit *from, QDateEdit *to)
{
    const QDate today = QDate::currentDate();
    to->setDate(today);
    // QDate::addMonths clamps to the month's end, so from the 31st of a month whose previous month
    // has 30 days, it gives the 30th.
    from->setDate(today.addMonths(-1));
}
Range rangeRow(QWidget *parent, QGridLayout *grid, int row)
{
    Range r;
    r.box = new QCheckBox(u"日期从"_s, parent);
    r.box->setObjectName(u"CheckBox1"_s);
    r.from = picker(parent, u"DateTimePicker1"_s);
    r.to = picker(parent, u"DateTimePicker2"_s);
    keepInOrder(r.from, r.to);
    auto *h = new QHBoxLayout;
    h->addWidget(r.from);
    h->addWidget(new QLabel(u"至"_s, parent));
    h->addWidget(r.to);
    grid->addWidget(r.box, row, 0, Qt::AlignRight);
    // The check box sits right-aligned in column 0, and the pickers with the "至" label share
    // column 1.
    grid->addLayout(h, row, 1);
    return r;
}
} // namespace DatePair
