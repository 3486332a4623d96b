#pragma once
#include <QString>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QWidget;

// The date pickers of the query dialogs: "yyyy-MM-dd" with a drop-down calendar, and the
// "from … to …" pairs kept in order when a calendar closes or the typing ends: a "from"
// moved after the "to" carries the "to" along, a "to" moved before the "from" carries
// the "from" along.
namespace DatePair {
QDateEdit *picker(QWidget *parent, const QString &name);
void keepInOrder(QDateEdit *from, QDateEdit *to);
// The default range: from one month before today up to today.
void lastMonth(QDateEdit *from, QDateEdit *to);

// The first row of a query dialog's grid: the check box CheckBox1 "日期从", then
// DateTimePicker1 "至" DateTimePicker2, kept in order.
struct Range {
    QCheckBox *box = nullptr;
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
};
Range rangeRow(QWidget *parent, QGridLayout *grid, int row = 0);
} // namespace DatePair
