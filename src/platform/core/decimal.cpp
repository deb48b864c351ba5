/*
 * Calculates with decimals held as a signed 128-bit count of units and a scale, the number of
 * places: 12.50 is 1250 at scale 2. Products, quotients and numbers brought to a common scale are
 * worked out as magnitudes in 256 bits, with the sign kept apart. The result then passes through
 * nearest, which rounds it to at most 36 digits and 36 places, giving up places before it gives up
 * the number. When the whole part is too long, arithmetic throws through fitted, while parsing
 * returns nothing.
 */
#include "platform/core/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Magnitude = unsigned __int128;

// Limits both the digits of the units and the places. Two such numbers can be added, or one of
// them extended by a digit, without leaving 128 bits.
constexpr int maxDigits = 36;

// Ends at 10^38, the last power of ten that 128 bits hold.
constexpr auto powersOfTen = [] {
    std::array<Magnitude, 39> powers{1};
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();
constexpr int largestPower = int(powersOfTen.size()) - 1;
constexpr Magnitude unitsLimit = powersOfTen[maxDigits];

Magnitude magnitudeOf(__int128 units)
{
    // Negates after the conversion, where it wraps by definition; the lowest __int128 has no
    // positive counterpart to negate to.
    return units < 0 ? -Magnitude(units) : Magnitude(units);
}

// From the number's length in bits, which leaves two counts of digits to choose from.
int digitCount(Magnitude number)
{
    if (number == 0)
        return 0;
    const quint64 high = quint64(number >> 64);
    const int bits = high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(quint64(number));
    // 999 and 1000 both have 10 bits, which gives 3 here; the comparison with 10^3 then leaves 999
    // at 3 digits and makes 1000 one of 4.
    const int fewer = bits * 1233 >> 12; // bits * log10(2), never more than the digits
    return fewer + (number >= powersOfTen[size_t(fewer)]);
}

// 256 bits without a sign: room for the exact result of an operation before it is rounded.
struct Wide {
    // Must stay ahead of low: the defaulted comparison goes through the members in this order.
    Magnitude high = 0;
    Magnitude low = 0;

    friend std::strong_ordering operator<=>(const Wide &, const Wide &) = default;
    friend Wide operator+(const Wide &a, const Wide &b)
    {
        const Magnitude low = a.low + b.low;
        // An unsigned sum that is smaller than one of its terms has wrapped, which is the carry
        // into high.
        return {a.high + b.high + (low < a.low), low};
    }
    friend Wide operator-(const Wide &a, const Wide &b)
    {
        return {a.high - b.high - (a.low < b.low), a.low - b.low};
    }
};

Wide product(Magnitude a, Magnitude b)
{
    const Magnitude aLow = quint64(a), aHigh = a >> 64, bLow = quint64(b), bHigh = b >> 64;
    const auto shifted = [](Magnitude middle) { return Wide{middle >> 64, middle << 64}; };
    // Long multiplication with 64-bit halves as digits: each partial product fits in 128 bits, and
    // the two middle ones count 2^64 times, so they straddle high and low.
    return Wide{aHigh * bHigh, aLow * bLow} + shifted(aLow * bHigh) + shifted(aHigh * bLow);
}

struct Division {
    Wide quotient;
    Magnitude remainder;
};

// A divisor of 64 bits takes four steps of 128 bits by 64, each of whose quotients fits in 64 bits
// because what is left before it is below the divisor.
Division divideBySmall(const Wide &number, quint64 divisor)
{
    const quint64 limbs[] = {quint64(number.high >> 64), quint64(number.high), quint64(number.low >> 64),
                             quint64(number.low)};
    quint64 quotient[4];
    quint64 rest = 0;
    for (size_t at = 0; at < 4; ++at) {
        const Magnitude part = Magnitude(rest) << 64 | limbs[at];
        quotient[at] = quint64(part / divisor);
        rest = quint64(part - Magnitude(quotient[at]) * divisor);
    }
    return {{Magnitude(quotient[0]) << 64 | quotient[1], Magnitude(quotient[2]) << 64 | quotient[3]}, rest};
}

// The divisor is below 2^127.
Division divide(const Wide &number, Magnitude divisor)
{
    if (number.high == 0)
        return {{0, number.low / divisor}, number.low % divisor};
    if (divisor >> 64 == 0)
        return divideBySmall(number, quint64(divisor));
    Division result{{number.high / divisor, 0}, number.high % divisor};
    for (int bit = 127; bit >= 0; --bit) {
        // The remainder is below the divisor and so below 2^127, which is why doubling it cannot
        // lose its top bit.
        result.remainder = result.remainder << 1 | (number.low >> bit & 1);
        if (result.remainder >= divisor) {
            result.remainder -= divisor;
            result.quotient.low |= Magnitude(1) << bit;
        }
    }
    return result;
}

enum class Rounding { HalfAway, TowardZero };

// Divides by 10^count and rounds on what is cut off: 12350 without two digits is 124 with HalfAway
// and 123 with TowardZero.
Magnitude withoutLastDigits(const Wide &number, int count, Rounding rounding)
{
    // A number with nothing in high is below 3.5 * 10^38, less than half of 10^39, so either
    // rounding gives zero.
    if (count > largestPower)
        return 0;
    const Magnitude power = powersOfTen[count];
    Magnitude quotient = 0, rest = 0;
    // 10^19 is the largest power of ten in 64 bits, hence the limit on count.
    if (number.high == 0 && number.low >> 64 == 0 && count < 20) {
        // Most numbers are of 64 bits and lose a few places, which the machine divides at once.
        const quint64 whole = quint64(number.low), divisor = quint64(power);
        quotient = whole / divisor;
        rest = whole - quint64(quotient) * divisor;
    } else if (number.high == 0) {
        quotient = number.low / power;
        rest = number.low - quotient * power;
    } else {
        const Division division = divide(number, power);
        quotient = division.quotient.low;
        rest = division.remainder;
    }
    // Asks whether rest is at least half of power without doubling it.
    return quotient + (rounding == Rounding::HalfAway && rest >= power - rest);
}

// The nearest decimal, or nothing when the whole part is too long.
std::optional<Decimal> nearest(bool negative, Wide number, int scale)
{
    // A negative scale stands for zeros to append: 12 at scale -3 becomes 12000 at scale 0.
    if (scale < 0) {
        if (number.high != 0 || (number.low != 0 && digitCount(number.low) - scale > maxDigits))
            return std::nullopt;
        // Only zero gets here with a scale below -36, and the bound keeps the index inside the
        // table for it.
        number.low *= powersOfTen[std::min(-scale, maxDigits)];
        scale = 0;
    }
    if (number.high == 0 && number.low < unitsLimit && scale <= maxDigits)
        return Decimal::fromUnits(negative ? -__int128(number.low) : __int128(number.low), scale);

    // Counts the digits beyond 36. For a wide number, dividing by 10^36 first leaves just those
    // digits.
    const int wholeExcess = number.high == 0 ? digitCount(number.low) - maxDigits
                                             : digitCount(divide(number, unitsLimit).quotient.low);
    // Both limits are met by one cut, because rounding twice can go wrong: 0.45 would become 0.5
    // and then 1.
    const int excess = std::max(wholeExcess, scale - maxDigits);
    // The second pass handles what the cut leaves behind: a carry up to 10^36, which is one digit
    // too long again, or a scale below zero, which means that whole digits were lost and ends in
    // nothing.
    return nearest(negative, {0, withoutLastDigits(number, excess, Rounding::HalfAway)}, scale - excess);
}

Decimal fitted(bool negative, const Wide &number, int scale)
{
    if (const auto result = nearest(negative, number, scale))
        return *result;
    throw std::overflow_error("decimal overflow");
}

// The scale must not be below the number's own, as the difference is an index into the powers.
Wide atScale(const Decimal &number, int scale)
{
    const Magnitude magnitude = magnitudeOf(number.units());
    return scale == number.scale() ? Wide{0, magnitude}
                                   : product(magnitude, powersOfTen[scale - number.scale()]);
}

Decimal withPlaces(const Decimal &number, int places, Rounding rounding)
{
    // Negative places round ahead of the point: 1250 to -2 places keeps 13 at scale -2, which
    // nearest turns into 1300.
    places = std::clamp(places, -largestPower, maxDigits);
    if (places == number.scale())
        return number;
    // Adds zeros, so 1.5 to three places is 1.500; a number without room for them all ends up with
    // fewer places.
    if (places > number.scale())
        return fitted(number.isNegative(), atScale(number, places), places);
    const Magnitude kept =
        withoutLastDigits({0, magnitudeOf(number.units())}, number.scale() - places, rounding);
    return fitted(number.isNegative(), {0, kept}, places);
}

// Takes a leading sign off the text; true for a minus.
bool takeSign(QStringView &text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    return negative;
}

bool isDigit(QChar c)
{
    // ASCII digits alone, since the callers subtract '0' to get the value.
    return c >= u'0' && c <= u'9';
}

std::optional<int> parseExponent(QStringView text)
{
    // Holds the exponent at a bound that int can take, however many digits are typed.
    constexpr int beyondAnyNumber = 100000;
    const bool negative = takeSign(text);
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    int exponent = 0;
    for (const QChar c : text)
        exponent = std::min(exponent * 10 + (c.unicode() - u'0'), beyondAnyNumber);
    return negative ? -exponent : exponent;
}

} // namespace

Decimal Decimal::fromUnits(__int128 units, int scale)
{
    // Values outside the limits take the detour through nearest, which calls back only with units
    // and scale within them, so the two do not call each other endlessly.
    if (scale < 0 || scale > maxDigits || magnitudeOf(units) >= unitsLimit)
        return fitted(units < 0, {0, magnitudeOf(units)}, scale);
    Decimal number;
    number.m_units = units;
    number.m_scale = scale;
    return number;
}

// Collects the digits as units and counts the places: "12.5e3" gives 125 at scale 1 - 3 = -2,
// which is 12500. Forms such as ".5" and "5." pass; a text without a digit, a second sign or an
// incomplete exponent gives nothing.
std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    const bool negative = takeSign(text);
    Magnitude units = 0;
    int scale = 0;
    bool anyDigit = false;
    bool inFraction = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            // For a digit that is no longer taken in, the --scale below cancels this in the
            // fraction, and counts a factor of ten in the whole part.
            scale += inFraction;
            // One digit more than fits is enough to round by.
            if (units < unitsLimit)
                units = units * 10 + (c.unicode() - u'0');
            else
                --scale;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else {
            const auto exponent = c == u'e' || c == u'E' ? parseExponent(text.sliced(i + 1)) : std::nullopt;
            if (!exponent)
                return std::nullopt;
            scale -= *exponent;
            break;
        }
    }
    return anyDigit ? nearest(negative, {0, units}, scale) : std::nullopt;
}

std::optional<Decimal> Decimal::fromDouble(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    char text[32];
    // Without a precision this writes the shortest text that reads back as the same double, so 0.1
    // becomes exactly 0.1 and not its long binary expansion.
    const char *end =
        std::to_chars(std::begin(text), std::end(text), number, std::chars_format::scientific).ptr;
    return parse(QString::fromLatin1(text, end - text));
}

Decimal Decimal::rounded(int places) const
{
    return withPlaces(*this, places, Rounding::HalfAway);
}

Decimal Decimal::truncated(int places) const
{
    return withPlaces(*this, places, Rounding::TowardZero);
}

// Drops zeros at the end of the fraction only: 1.500 becomes 1.5, while 100 stays as it is.
Decimal Decimal::normalized() const
{
    Decimal number = *this;
    const auto strip = [&](auto units) {
        for (; number.m_scale > 0 && units % 10 == 0; --number.m_scale)
            units /= 10;
        number.m_units = units;
    };
    // Units within 64 bits are stripped with the faster machine division.
    if (m_units >= std::numeric_limits<qint64>::min() && m_units <= std::numeric_limits<qint64>::max())
        strip(qint64(m_units));
    else
        strip(m_units);
    return number;
}

Decimal Decimal::abs() const
{
    return isNegative() ? -*this : *this;
}

QString Decimal::toString() const
{
    // Room for 36 places, the zero ahead of the point, the point and the minus.
    char16_t text[maxDigits + 3];
    char16_t *first = std::end(text);
    // Digits of a number of 64 bits, as most are, take machine divisions.
    const auto writeDigits = [&](auto rest) {
        // Fills the buffer from its end. Going on until written passes m_scale supplies the zeros
        // that the units lack: 5 at scale 2 comes out as 0.05.
        for (int written = 0; rest != 0 || written <= m_scale; ++written, rest /= 10) {
            if (written == m_scale && written > 0)
                *--first = u'.';
            *--first = char16_t(u'0' + rest % 10);
        }
    };
    const Magnitude magnitude = magnitudeOf(m_units);
    if (magnitude >> 64 == 0)
        writeDigits(quint64(magnitude));
    else
        writeDigits(magnitude);
    if (isNegative())
        *--first = u'-';
    return QStringView(first, std::end(text)).toString();
}

double Decimal::toDouble() const
{
    // Within these bounds both operands are exact doubles, so the quotient is the nearest one.
    if (magnitudeOf(m_units) < Magnitude(1) << 53 && m_scale <= 22)
        return double(qint64(m_units)) / double(powersOfTen[m_scale]);
    return toString().toDouble();
}

qint64 Decimal::toInteger() const
{
    using Limits = std::numeric_limits<qint64>;
    // Cuts the fraction towards zero, so -2.7 gives -2, and holds what is beyond 64 bits at the
    // nearest limit.
    return qint64(
        std::clamp<__int128>(m_units / __int128(powersOfTen[m_scale]), Limits::min(), Limits::max()));
}

std::optional<Decimal> Decimal::dividedBy(const Decimal &divisor) const
{
    if (divisor.isZero())
        return std::nullopt;
    // The dividend is widened until the quotient has at least one digit more than fits.
    const Magnitude top = magnitudeOf(m_units), bottom = magnitudeOf(divisor.m_units);
    const int fill = maxDigits - digitCount(top), extra = digitCount(bottom) + 1;
    // For 1 / 3 this divides 10^37 by 3, which gives 37 digits at scale 37; fitted then rounds the
    // last one off. The remainder can be ignored, since rounding half away depends only on the
    // digits that are cut.
    const Wide quotient = divide(product(top * powersOfTen[fill], powersOfTen[extra]), bottom).quotient;
    const int scale = m_scale - divisor.m_scale + fill + extra;
    return fitted(isNegative() != divisor.isNegative(), quotient, scale).normalized();
}

std::optional<Decimal> Decimal::remainder(const Decimal &divisor) const
{
    if (divisor.isZero())
        return std::nullopt;
    const int scale = std::max(m_scale, divisor.m_scale);
    const Wide top = atScale(*this, scale), bottom = atScale(divisor, scale);
    if (top < bottom)
        return *this;
    // The sign is the dividend's: -7 by 3 leaves -1. bottom.low is the whole divisor here: it was
    // either not scaled up, or it is no larger than a top that was not.
    return fitted(isNegative(), {0, divide(top, bottom.low).remainder}, scale);
}

Decimal Decimal::operator-() const
{
    return fromUnits(-m_units, m_scale);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (a.m_scale == b.m_scale)
        return Decimal::fromUnits(a.m_units + b.m_units, a.m_scale);
    const int scale = std::max(a.m_scale, b.m_scale);
    const Wide x = atScale(a, scale), y = atScale(b, scale);
    if (a.isNegative() == b.isNegative())
        return fitted(a.isNegative(), x + y, scale);
    // With opposite signs the smaller magnitude is taken from the larger, whose sign the result
    // gets: 1.5 + -0.25 is 150 - 25 at scale 2, or 1.25.
    return x > y ? fitted(a.isNegative(), x - y, scale) : fitted(b.isNegative(), y - x, scale);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + -b;
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    return fitted(a.isNegative() != b.isNegative(), product(magnitudeOf(a.m_units), magnitudeOf(b.m_units)),
                  a.m_scale + b.m_scale);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    // Compares values and not their form, so 1.5 equals 1.50.
    return std::is_eq(a <=> b);
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // With different signs the units decide at once, whatever the scales.
    if (a.m_scale == b.m_scale || a.isNegative() != b.isNegative())
        return a.m_units <=> b.m_units;
    const int scale = std::max(a.m_scale, b.m_scale);
    const Wide x = atScale(a, scale), y = atScale(b, scale);
    // Of two negative numbers the one with the larger magnitude is the smaller, hence the swap.
    return a.isNegative() ? y <=> x : x <=> y;
}
