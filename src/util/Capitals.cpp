#include "Capitals.h"

using namespace Qt::StringLiterals;

namespace Capitals {
namespace {
// 0-9 the numerals, 10 unused, 11-12 分 角, then the unit of integer position p
// (counted from 1 at the units digit) at 12 + p. The last two go past 万亿 for the
// largest amounts an amount can hold.
const QString Table = u"零壹贰叁肆伍陆柒捌玖◇分角圆拾佰仟万拾佰仟亿拾佰仟万拾佰"_s;

QString numeral(int d) { return QString(Table.at(d)); }
QString unit(int position) { return QString(Table.at(12 + position)); }
} // namespace

QString amount(Decimal x)
{
    const Decimal rounded = x.round2();
    if (rounded.isZero())
        return u"零"_s;
    if (rounded.isNegative())
        return u"负"_s + amount(rounded.abs());

    const QString t = rounded.toFixed(2);
    const int intDigits = int(t.size()) - 3;
    const bool small = rounded < Decimal(1);
    auto digitAt = [&](int position) { return t.at(intDigits - position).unicode() - u'0'; };

    QString whole;
    for (int p = 1; p <= intDigits; ++p) {
        const int d = digitAt(p);
        const bool lowerZero = p == 1 ? small : digitAt(p - 1) == 0;
        // 万 and 亿 close their group even when its digit is zero; so does the 万 of
        // 万亿, which only has higher digits after it beyond 10^13.
        const bool groupEnd = p == 5 || p == 9 || p == 13;
        QString piece;
        if (d != 0)
            piece = numeral(d) + unit(p);
        else if (!lowerZero && p != 1 && !groupEnd)
            piece = u"零"_s;
        else if (groupEnd || (p == 1 && !small))
            piece = unit(p);
        whole.prepend(piece);
    }
    whole.replace(u"亿万"_s, u"亿"_s);

    const int j = t.at(t.size() - 2).unicode() - u'0';   // 角
    const int f = t.at(t.size() - 1).unicode() - u'0';   // 分
    QString fraction = f ? numeral(f) + unit(-1) : u"整"_s;
    if (j)
        fraction.prepend(numeral(j) + unit(0));
    else if (f && !small)
        fraction.prepend(u"零"_s);
    return whole + fraction;
}
} // namespace Capitals
