/*
 * Lists the members of kh whose bz holds the lunar date key of one of the next five days, one day
 * per button. Each day button calls showDay with its offset. showDay sets the label, converts
 * today plus the offset to a lunar key, and requeries. On show, the day-after-tomorrow button is
 * clicked.
 */
#include "BirthdayReminderWindow.h"
#include "PartyColumns.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Form.h"
#include "util/TransDate.h"
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<BirthdayReminderWindow> birthdayReminderWindow;

namespace {
// Indexed by the day offset n that showDay gets, from 0 (today) to 4.
const QString Labels[] = {u"今天生日的会员"_s, u"明天生日的会员"_s, u"后天生日的会员"_s, u"第四天生日的会员"_s,
                          u"第五天生日的会员"_s};
} // namespace

BirthdayReminderWindow::BirthdayReminderWindow(QWidget *parent)
    : ListWindow(u"TFtixing1"_s, u"5天内会员生日提醒"_s, DM1->members, DM1->membersModel, parent)
{
    TransDate1 = new TransDate(this);
    TransDate1->setObjectName(u"TransDate1"_s);
    dayLabel = new QLabel;
    dayLabel->setObjectName(u"ST1"_s);
    dayLabel->setMinimumWidth(130);
    addToPanel(dayLabel);
    // Buttons map to offsets: fifth day 4, fourth 3, day after tomorrow 2, tomorrow 1, today 0.
    fifthDayButton = addTool(u"SB33"_s, u"第五天生日"_s, [this] { showDay(4); });
    fourthDayButton = addTool(u"SB44"_s, u"第四天生日"_s, [this] { showDay(3); });
    dayAfterTomorrowButton = addTool(u"SB55"_s, u"后天生日"_s, [this] { showDay(2); });
    tomorrowButton = addTool(u"SB66"_s, u"明天生日"_s, [this] { showDay(1); });
    todayButton = addTool(u"SB77"_s, u"今天生日"_s, [this] { showDay(0); });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printList(memberListLayout, {.dataset = dataset()}); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { ExportGrid(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    PartyColumns::members(grid, PartyColumns::MemberGrid::Reminder);
    setStatusPanels({u"记录数："_s, u"0"_s, QString(), u"默认显示后天生日的会员"_s});
    setCloseButton(closeButton);
}

void BirthdayReminderWindow::openWindow() { showSingle(birthdayReminderWindow); }

void BirthdayReminderWindow::FormShow()
{
    // The click runs showDay(2), which sets the same label again and loads the list.
    dayLabel->setText(Labels[2]);
    dayAfterTomorrowButton->click();
}

void BirthdayReminderWindow::showDay(int n)
{
    dayLabel->setText(Labels[n]);
    // today() is the date set by setToday, or the current date, so for example offset 2 from a set
    // day of the 10th looks up the 12th.
    TransDate1->setDate(today().addDays(n));
    const QString key = TransDate1->LunarDate()->key();
    // The fourth day matches the keys that end in it.
    // (The key is digits: nothing in it is a wildcard.)
    const Query condition = n == 3 ? Query({u"where bz like ?"_s}, {u"%"_s + key}) : Query({u"where bz=?"_s}, {key});
    ControlsOff off(dataset());
    // The query is built as SELECT from kh, then the day's condition, then ordered by id.
    requery(Query(u"SELECT * FROM kh"_s) << condition << Query(u"order by id"_s));
}
