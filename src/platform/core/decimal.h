#pragma once

#include <QString>

#include <compare>
#include <optional>

// An exact decimal number of up to 36 significant digits. Halves round away from zero. A result that
// needs more digits loses fraction digits; one whose whole part does not fit throws std::overflow_error.
class Decimal
{
public:
    Decimal() = default;
    Decimal(qint64 whole) : m_units(whole) {}
    Decimal(int whole) : m_units(whole) {}
    Decimal(double) = delete;

    // units / 10^scale
    static Decimal fromUnits(__int128 units, int scale);
    // An optional sign, digits with an optional point and exponent, blanks around them; nothing else.
    static std::optional<Decimal> parse(QStringView text);
    // The shortest decimal that reads back as this double.
    static std::optional<Decimal> fromDouble(double number);

    __int128 units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // These two give exactly `places` fraction digits; negative places work on tens, hundreds and so on.
    Decimal rounded(int places) const;
    Decimal truncated(int places) const;
    Decimal normalized() const; // without trailing zeros in the fraction
    Decimal abs() const;

    QString toString() const; // keeps the scale: "12.50"
    double toDouble() const;
    qint64 toInteger() const; // cut toward zero, clamped to the range

    // Nothing when the divisor is zero. A quotient has no trailing zeros in its fraction.
    std::optional<Decimal> dividedBy(const Decimal &divisor) const;
    std::optional<Decimal> remainder(const Decimal &divisor) const;

    Decimal operator-() const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    __int128 m_units = 0;
    int m_scale = 0;
};
