#pragma once
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <stdexcept>

// Signed fixed point with four decimals (int64 scaled by 10^4): the shop's amounts,
// prices, quantities and points. Sums are exact; products and quotients round to four
// decimals half to even.
//
// The range is what the database file keeps exactly: amounts are stored as REAL (a double),
// whose 53 bits hold every four-decimal value up to 2^39 = 549755813888 and no longer all of
// them beyond. Nothing wraps around or changes when saved: every operation whose result
// lies beyond ±549755813888, every text or stored value beyond it, throws DecimalError.
class Decimal {
public:
    static constexpr int64_t Scale = 10000;
    static constexpr int64_t Limit = int64_t(1) << 39;   // the largest whole amount
    static constexpr int64_t MaxRaw = Limit * Scale;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_raw(int64_t(v) * Scale) {}
    static constexpr Decimal fromRaw(int64_t raw) { Decimal d; d.m_raw = raw; return d; }
    static Decimal fromInt(int64_t v);
    static constexpr Decimal max() { return fromRaw(MaxRaw); }
    static constexpr Decimal min() { return fromRaw(-MaxRaw); }
    static constexpr bool inRange(int64_t raw) { return raw >= -MaxRaw && raw <= MaxRaw; }
    // A stored REAL: rounded to the nearest four-decimal value. Throws when it lies
    // outside the range (or is not finite).
    static Decimal fromDouble(double v);
    // Parses "12", "-3.5", "+0.25", ".5", "5." (surrounding blanks allowed). Anything
    // else ("", "-", "1-2", "1.2.3", "abc", "1e3") is refused: ok = false, result 0.
    // More than four decimals round half to even. A number beyond the range is refused
    // too; outOfRange tells it apart from text that is no number at all.
    static Decimal parse(QStringView text, bool *ok, bool *outOfRange = nullptr);
    // Like parse, but refuses with an exception carrying a readable message.
    static Decimal fromString(QStringView text);
    static bool isNumber(QStringView text);
    // True for a well-formed number too large to hold ("549755813888.0001").
    static bool isOutOfRange(QStringView text);
    // The message of every range failure, and its words after the subject
    // ("超出允许的范围（…）") for messages that name what is out of range.
    static QString rangeMessage();
    static QString rangeText();
    [[noreturn]] static void throwOutOfRange();

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    // Mask "0.00": two decimals, an exact half to the even neighbour (11.685 -> 11.68).
    Decimal round2() const;
    // Mask "0.0": one decimal, a half away from zero (12.25 -> 12.3).
    Decimal round1() const;
    // Mask "0.0" where a rule asks for half to even (12.25 -> 12.2).
    Decimal round1Even() const;
    // Whole number, half away from zero.
    Decimal round0() const;
    Decimal abs() const { return m_raw < 0 ? -*this : *this; }

    // Shortest text: "12.3", "0", "-5", "0.0005".
    QString toString() const;
    // Fixed decimals without rounding again (call round2()/round1() first).
    QString toFixed(int decimals) const;
    QString format2() const { return round2().toFixed(2); }   // "0.00"
    QString format1() const { return round1().toFixed(1); }   // "0.0"

    // The range is symmetric, so a negation never leaves it.
    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal operator+(Decimal o) const
    {
        int64_t r;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r) || !inRange(r))
            throwOutOfRange();
        return fromRaw(r);
    }
    Decimal operator-(Decimal o) const
    {
        int64_t r;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r) || !inRange(r))
            throwOutOfRange();
        return fromRaw(r);
    }
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const;   // throws on division by zero
    Decimal &operator+=(Decimal o) { return *this = *this + o; }
    Decimal &operator-=(Decimal o) { return *this = *this - o; }
    Decimal &operator*=(Decimal o) { return *this = *this * o; }
    auto operator<=>(const Decimal &) const = default;
    bool operator==(const Decimal &) const = default;

private:
    int64_t m_raw = 0;
};

class DecimalError : public std::runtime_error {
public:
    explicit DecimalError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    QString message() const { return m_msg; }
private:
    QString m_msg;
};

Q_DECLARE_METATYPE(Decimal)
