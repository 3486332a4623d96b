#include "Decimal.h"
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Divides n by d (d > 0), rounding the quotient half to even or half away from zero.
__int128 divRound(__int128 n, __int128 d, bool halfEven)
{
    bool neg = n < 0;
    if (neg) n = -n;
    __int128 q = n / d, r = n % d;
    __int128 twice = r * 2;
    if (twice > d || (twice == d && (!halfEven || (q & 1))))
        ++q;
    return neg ? -q : q;
}
int64_t checked(__int128 v)
{
    if (v > Decimal::MaxRaw || v < -Decimal::MaxRaw)
        Decimal::throwOutOfRange();
    return int64_t(v);
}
} // namespace

QString Decimal::rangeText() { return u"超出允许的范围（绝对值不可大于549755813888）"_s; }

QString Decimal::rangeMessage() { return u"数值"_s + rangeText() + u'！'; }

void Decimal::throwOutOfRange() { throw DecimalError(rangeMessage()); }

Decimal Decimal::fromInt(int64_t v) { return fromRaw(checked(__int128(v) * Scale)); }

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throwOutOfRange();
    // Whole part and fraction apart: scaling the whole value would lose the last digits of
    // large amounts (and could not tell where the range ends).
    double whole;
    const double frac = std::modf(v, &whole);
    if (std::fabs(whole) > double(Limit))
        throwOutOfRange();
    return fromRaw(checked(__int128(int64_t(whole)) * Scale + std::llround(frac * Scale)));
}

Decimal Decimal::parse(QStringView text, bool *ok, bool *outOfRange)
{
    *ok = false;
    if (outOfRange)
        *outOfRange = false;
    QStringView t = text.trimmed();
    qsizetype i = 0, n = t.size();
    bool neg = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) { neg = t[i] == u'-'; ++i; }
    __int128 intPart = 0;
    int intDigits = 0, fracDigits = 0;
    __int128 frac = 0;          // first five decimals, the fifth decides the rounding
    bool sticky = false;        // any non-zero digit beyond the fifth
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        // Past this the value is out of range whatever follows; keep reading the digits
        // only to tell a long number from text that is not one.
        if (intPart <= (__int128(1) << 100))
            intPart = intPart * 10 + (t[i].unicode() - '0');
        ++intDigits; ++i;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            int dgt = t[i].unicode() - '0';
            if (fracDigits < 5) frac = frac * 10 + dgt;
            else if (dgt) sticky = true;
            ++fracDigits; ++i;
        }
    }
    if (i != n || intDigits + fracDigits == 0)
        return {};
    int kept = std::min(fracDigits, 5);
    for (int k = kept; k < 5; ++k) frac *= 10;
    // frac now holds five decimals; round the fifth away, half to even.
    __int128 four = frac / 10;
    int fifth = int(frac % 10);
    if (fifth > 5 || (fifth == 5 && (sticky || (four & 1)))) ++four;
    __int128 raw = intPart * Scale + four;
    if (neg) raw = -raw;
    if (raw > MaxRaw || raw < -MaxRaw) {
        if (outOfRange)
            *outOfRange = true;
        return {};
    }
    *ok = true;
    return fromRaw(int64_t(raw));
}

Decimal Decimal::fromString(QStringView text)
{
    bool ok, out;
    Decimal d = parse(text, &ok, &out);
    if (out)
        throwOutOfRange();
    if (!ok)
        throw DecimalError(u"“%1”不是有效的数字！"_s.arg(text.toString()));
    return d;
}

bool Decimal::isNumber(QStringView text)
{
    bool ok;
    parse(text, &ok);
    return ok;
}

bool Decimal::isOutOfRange(QStringView text)
{
    bool ok, out;
    parse(text, &ok, &out);
    return out;
}

// Rounding at the very ends of the range can step past them.
Decimal Decimal::round2() const { return fromRaw(checked(divRound(m_raw, 100, true) * 100)); }
Decimal Decimal::round1() const { return fromRaw(checked(divRound(m_raw, 1000, false) * 1000)); }
Decimal Decimal::round1Even() const { return fromRaw(checked(divRound(m_raw, 1000, true) * 1000)); }
Decimal Decimal::round0() const { return fromRaw(checked(divRound(m_raw, Scale, false) * Scale)); }

Decimal Decimal::operator*(Decimal o) const
{
    return fromRaw(checked(divRound(__int128(m_raw) * o.m_raw, Scale, true)));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_raw == 0)
        throw DecimalError(u"除数为零"_s);
    __int128 n = __int128(m_raw) * Scale;
    __int128 d = o.m_raw;
    if (d < 0) { n = -n; d = -d; }
    return fromRaw(checked(divRound(n, d, true)));
}

QString Decimal::toFixed(int decimals) const
{
    uint64_t a = m_raw < 0 ? uint64_t(-(m_raw + 1)) + 1 : uint64_t(m_raw);
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        QString f = QString::number(a % Scale).rightJustified(4, u'0');
        s += u'.' + f.left(std::min(decimals, 4));
        for (int k = 4; k < decimals; ++k) s += u'0';
    }
    if (m_raw < 0 && std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        s.prepend(u'-');
    return s;
}

QString Decimal::toString() const
{
    QString s = toFixed(4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}
