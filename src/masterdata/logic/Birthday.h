#pragma once
#include <QDate>
#include <QString>
#include <optional>

class Connection;
class Dataset;

// Members' birthdays: the checks of the three birthday edits, the text kept in kh.csrq,
// and the lunar birthday key MMDD kept in kh.bz that the reminders and the member query
// look members up by.
namespace Birthday {

inline const QString Unknown = QStringLiteral("未知");
inline const QString Lunar = QStringLiteral("阴历");
inline const QString Solar = QStringLiteral("阳历");

enum class Part { Year, Month, Day };

struct Refusal {
    QString text;
    Part focus;
};

// The checks of a birthday of the kind "阴历" or "阳历", in their order; no value when the
// year, month and day make a birthday of that kind. Lunar birthdays are taken as typed
// (the 30th of a short lunar month included); a solar one must be a day of the calendar
// and lie within the years the lunar conversion covers.
std::optional<Refusal> check(const QString &kind, const QString &year, const QString &month, const QString &day);

// kh.csrq: the trimmed year, the month and the day joined by "-".
QString text(const QString &year, const QString &month, const QString &day);

// The key of a birthday entered in the edits (after check()): the month and day as typed
// for "阴历", the lunar month and day of the solar date for "阳历".
QString key(const QString &kind, const QString &month, const QString &day, const QDate &solar);

// The key of a stored row: for "阴历" characters 6-7 and 9-10 of csrq; for "阳历" the lunar
// key of the date in csrq. No value when a solar csrq holds no date.
std::optional<QString> storedKey(const QString &kind, const QString &csrq);

// "批量转成阴历生日": every row the member list holds gets the key of its birthday (rows
// of another kind are left as they are), all in one posting. When a solar birthday holds
// no date nothing is written, and the answer says why and which row of the list it is.
struct Conversion {
    QString refusal;   // empty when done
    int row = -1;      // the list's row of the member refused
};
Conversion convertAll(Connection &c, const Dataset &kh);

} // namespace Birthday
