/*
 * Checks, formats and converts member birthdays. check validates the birthday type and the year,
 * month and day as typed, and returns a refusal naming the part to refocus. text joins the parts
 * into csrq. key and storedKey give the month-and-day key kept in bz, taken as typed for lunar
 * birthdays and computed through TransDate for solar ones. convertAll recomputes that key for
 * every member row and writes only the rows whose key changed.
 */
#include "Birthday.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include "util/TransDate.h"
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Birthday {
namespace {
// A part the edits let through ("." is a key they accept) must still be a whole number.
bool whole(const QString &s, int *value)
{
    // An empty part is not a number. Each character must be an ASCII digit, so "1.5", " 7" or "-3"
    // fail before toInt is reached.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    *value = s.toInt();
    return true;
}
} // namespace

std::optional<Refusal> check(const QString &kind, const QString &year, const QString &month, const QString &day)
{
    const QString k = kind.trimmed();
    // A type that is neither Lunar nor Solar, empty included, needs no date and passes.
    if (k != Lunar && k != Solar)
        return std::nullopt;
    if (year.trimmed().isEmpty())
        return Refusal{u"年份不可为空！"_s, Part::Year};
    if (month.trimmed().isEmpty())
        return Refusal{u"月份不可为空！"_s, Part::Year};
    if (day.trimmed().isEmpty())
        return Refusal{u"日份不可为空！"_s, Part::Year};
    // Lengths are checked before digits. For example, "199" is refused as too short, while "19x0"
    // is refused later as not whole.
    if (year.size() < 4)
        return Refusal{u"年份必须为四位数！如1990，2000"_s, Part::Year};
    if (month.size() < 2)
        return Refusal{u"月份必须为两位数！如：01，02"_s, Part::Month};
    if (day.size() < 2)
        return Refusal{u"日份必须为两位数！如：03，04"_s, Part::Day};
    int y = 0, m = 0, d = 0;
    if (!whole(year, &y))
        return Refusal{u"年份必须是整数，请重新录入！"_s, Part::Year};
    if (y == 0 || y < 1000)
        return Refusal{u"年份无效，请重新录入！"_s, Part::Year};
    if (!whole(month, &m))
        return Refusal{u"月份必须是整数，请重新录入！"_s, Part::Month};
    if (m == 0 || m > 12)
        return Refusal{u"月份无效，请重新录入！"_s, Part::Month};
    if (!whole(day, &d))
        return Refusal{u"日份必须是整数，请重新录入！"_s, Part::Day};
    if (d == 0 || d > 31)
        return Refusal{u"日份无效，请重新录入！"_s, Part::Day};
    // Only solar dates are checked as real dates and against TransDate's range. A lunar day passes
    // as long as it lies in 1 to 31.
    if (k == Solar) {
        // QDate rejects impossible days. For example, 2023-02-29 is invalid and gets the "no such
        // day" message.
        const QDate date(y, m, d);
        if (!date.isValid())
            return Refusal{u"阳历%1年%2月没有%3日，请重新录入！"_s.arg(y).arg(m).arg(d), Part::Day};
        if (date < TransDate::firstDate() || date > TransDate::lastDate())
            return Refusal{u"阳历生日须在%1至%2之间，请重新录入！"_s.arg(
                               TransDate::firstDate().toString(u"yyyy-MM-dd"_s),
                               TransDate::lastDate().toString(u"yyyy-MM-dd"_s)),
                           Part::Year};
    }
    return std::nullopt;
}

QString text(const QString &year, const QString &month, const QString &day)
{
    // Only the year is trimmed; month and day go in as typed. For example, " 1990", "05" and "07"
    // give "1990-05-07".
    return year.trimmed() + u'-' + month + u'-' + day;
}

QString key(const QString &kind, const QString &month, const QString &day, const QDate &solar)
{
    // For a lunar birthday the key is month plus day as typed, so "05" and "07" give "0507". A
    // solar birthday is converted from the solar date through TransDate::lunarKey.
    if (kind.trimmed() == Lunar)
        return month + day;
    return TransDate::lunarKey(solar);
}

std::optional<QString> storedKey(const QString &kind, const QString &csrq)
{
    // Lunar rows are read by position from yyyy-mm-dd, taking characters 5 to 6 and 8 to 9. For
    // example, "1990-05-07" gives "0507".
    if (kind == Lunar)
        return csrq.mid(5, 2) + csrq.mid(8, 2);
    // Rows written here hold yyyy-mm-dd; imported ones may leave out the leading zeros.
    const QStringList p = csrq.trimmed().split(u'-');
    int y = 0, m = 0, d = 0;
    if (p.size() != 3 || !whole(p[0], &y) || !whole(p[1], &m) || !whole(p[2], &d))
        return std::nullopt;
    const QDate date(y, m, d);
    // A date outside TransDate's range has no key, and its row is refused just like an invalid
    // date.
    if (!date.isValid() || date < TransDate::firstDate() || date > TransDate::lastDate())
        return std::nullopt;
    return TransDate::lunarKey(date);
}

Conversion convertAll(Connection &c, const Dataset &kh)
{
    // Reads row r's value in the named column as text.
    auto text = [&kh](int row, const QString &column) { return Dataset::toText(kh.valueAt(row, kh.fieldIndex(column))); };
    QList<std::pair<qint64, QString>> keys;   // id, new key
    const int n = kh.recordCount();
    // Every key is worked out before anything is written. One bad solar birthday therefore returns
    // its card, date and row, and no row is updated.
    for (int r = 0; r < n; ++r) {
        const QString kind = text(r, u"yb"_s);
        // Rows with no birthday type, or any other type, are skipped and keep their bz.
        if (kind != Lunar && kind != Solar)
            continue;
        const QString csrq = text(r, u"csrq"_s);
        const std::optional<QString> k = storedKey(kind, csrq);
        if (!k)
            return {u"会员卡号“%1”的阳历生日“%2”不是有效日期，请先修改该会员的生日！"_s.arg(text(r, u"bm"_s), csrq), r};
        if (text(r, u"bz"_s) != *k)   // else writing it would change nothing
            keys.append({kh.valueAt(r, kh.fieldIndex(u"id"_s)).toLongLong(), *k});
    }
    // The updates run inside Posting::run, with one statement reused for every changed row,
    // binding the key first and then the id.
    Posting::run(c, [&](int) {
        Statement up(c, u"UPDATE kh SET bz=? WHERE id=?"_s);
        for (const auto &[id, key] : std::as_const(keys))
            up.bind(1, key).bind(2, id).run();
    });
    return {};
}

} // namespace Birthday
