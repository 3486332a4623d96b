/*
 * Trims the typed text and reads an empty box as 0, and also a lone "-" when minus is allowed. It
 * then parses the text as a Decimal. Text that does not parse, or a negative where minus is not
 * allowed, is refused with a message naming the caption, and the typed text is kept.
 */
#include "Amount.h"

using namespace Qt::StringLiterals;

Amount Amount::normalise(const QString &typed, const QString &caption, bool allowMinus)
{
    Amount a;
    QString t = typed.trimmed();
    if (t.isEmpty() || (allowMinus && t == u"-"_s))
        t = u"0"_s;
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    if (!ok) {
        a.message = Decimal::isOutOfRange(t) ? u"“%1”超出允许的范围，请重新输入！"_s.arg(caption)
                                             : u"“%1”不是有效的数字，请重新输入！"_s.arg(caption);
        a.text = typed;
        return a;
    }
    if (d.isNegative() && !allowMinus) {
        a.message = u"“%1”不可为负数，请重新输入！"_s.arg(caption);
        a.text = typed;
        return a;
    }
    const qsizetype dot = t.indexOf(u'.');
    // "3.456": dot is at 1 and the size is 5, so 3 decimals is more than 2 and it becomes 3.46.
    // "3.4" is kept as typed.
    if (dot >= 0 && t.size() - dot - 1 > 2) {
        a.value = d.round2();
        a.text = a.value.toFixed(2);
    } else {
        a.value = d;
        a.text = t;
    }
    a.ok = true;
    return a;
}
