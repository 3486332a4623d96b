#pragma once
#include <QString>

class QDateEdit;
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
} // namespace DatePair
