/*
 * Pins down the decimal arithmetic: exact results with their scale, rounding, the limit of 36
 * digits, division, comparison, parsing and conversion to machine numbers. Most checks compare the
 * printed text, because equality ignores the scale and would let 1.5 pass for 1.50.
 */
#include "platform/core/decimal.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// A text that does not parse makes value() throw, so a mistyped number fails its test instead of
// counting as zero.
Decimal dec(const QString &text)
{
    return Decimal::parse(text).value();
}

// The largest whole number that fits, 36 nines; one more digit overflows.
const QString largest(36, u'9');

TEST(Decimal, ArithmeticIsExactAndKeepsTheScale)
{
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ((dec("1.5") - dec("2.25")).toString(), "-0.75");
    // A zero result has no minus sign but keeps the larger scale. In the product below the scales
    // add up: two places and one give three.
    EXPECT_EQ((dec("-1.5") + dec("1.50")).toString(), "0.00");
    EXPECT_EQ((dec("12.50") * dec("-0.4")).toString(), "-5.000");
    // A quotient, unlike a product, drops its trailing zeros.
    EXPECT_EQ(dec("10").dividedBy(dec("-0.08"))->toString(), "-125");
    EXPECT_EQ(dec("0.00").dividedBy(7)->toString(), "0");
    // The remainder takes the sign of the dividend: -7.5 is 2 times -3, and -1.5 is left.
    EXPECT_EQ(dec("-7.5").remainder(2)->toString(), "-1.5");
    EXPECT_FALSE(dec("1").dividedBy(dec("0.0")));
    EXPECT_FALSE(dec("1").remainder(0));
}

TEST(Decimal, HalvesRoundAwayFromZero)
{
    const struct {
        const char *number;
        int places;
        const char *rounded, *truncated;
    } cases[] = {
        {"2.675", 2, "2.68", "2.67"},   {"-2.675", 2, "-2.68", "-2.67"}, {"2.6749", 2, "2.67", "2.67"},
        {"-0.004", 2, "0.00", "0.00"},  {"9.995", 2, "10.00", "9.99"},   {"3", 2, "3.00", "3.00"},
        {"1250.5", -2, "1300", "1200"}, {"1250.5", -99, "0", "0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dec(c.number).rounded(c.places).toString(), c.rounded);
        EXPECT_EQ(dec(c.number).truncated(c.places).toString(), c.truncated);
    }
}

TEST(Decimal, LongResultsLoseFractionDigitsButNeverWholeOnes)
{
    const Decimal twoThirds = *Decimal(2).dividedBy(3);
    EXPECT_EQ(twoThirds.toString(), "0." + QString(35, u'6') + "7");
    // The exact square goes on after 36 fours with 0.888… of the last place, so the last 4 becomes
    // 5.
    EXPECT_EQ((twoThirds * twoThirds).toString(), "0." + QString(35, u'4') + "5");
    // Four whole digits leave room for 32 after the point, the last one rounded up.
    EXPECT_EQ((twoThirds + 1000).toString(), "1000." + QString(31, u'6') + "7");
    EXPECT_EQ(dec(largest).dividedBy(dec(largest)), Decimal(1));
    // Six nines in a row are divisible by 7, so nothing is left, even though the dividend needs 43
    // digits at the divisor's scale.
    EXPECT_EQ(dec(largest).remainder(dec("0.0000007")), dec("0.0000000"));
    EXPECT_EQ(dec("0." + largest + "9"), Decimal(1));
    EXPECT_EQ(dec(largest) + dec("0.4"), dec(largest));
    // Adding 0.4 rounds back to the 36 nines, but 0.5 rounds up to a 37th digit, which cannot be
    // dropped like a fraction.
    EXPECT_THROW(dec(largest) + dec("0.5"), std::overflow_error);
    EXPECT_THROW(dec(largest) * dec(largest), std::overflow_error);
    EXPECT_THROW(dec(largest).dividedBy(dec("0.1")), std::overflow_error);
}

// Divisors below 2^64 and above it take different roads to the quotient; both must give every digit.
TEST(Decimal, DividesToTheLastDigitWhateverTheDivisorsSize)
{
    // The remainder belongs to the whole quotient, not the rounded one: -999…9 / 2 is printed as
    // -500…0, yet leaves -1.
    const struct {
        const char *dividend, *divisor, *quotient, *remainder;
    } cases[] = {
        {"2.00", "40200.00", "0.00004975124378109452736318407960199", "2.00"},
        {"398.00", "40200.00", "0.00990049751243781094527363184079602", "398.00"},
        {"22", "-7", "-3.14285714285714285714285714285714286", "1"},
        {"1", "8", "0.125", "1"},
        {"7", "0.0000007", "10000000", "0.0000000"},
        {"1", "18446744073709551615", "0.000000000000000000054210108624275222", "1"},
        {"1", "18446744073709551617", "0.000000000000000000054210108624275222", "1"},
        {"123456789", "18446744073709551557", "0.000000000006692605942094226344796733", "123456789"},
        {"123456789012345678901234567890123457", "2", "61728394506172839450617283945061728.5", "1"},
        {"-999999999999999999999999999999999999", "2", "-500000000000000000000000000000000000", "-1"},
        {"999999999999999999999999999999999999", "9999999999999999999", "100000000000000000.01",
         "99999999999999999"},
        {"999999999999999999999999999999999999", "99999999999999999999", "10000000000000000.0001",
         "9999999999999999"},
        {"0.000000000000000000000000000000000005", "9", "0.000000000000000000000000000000000001",
         "0.000000000000000000000000000000000005"},
        {"0.5", "0.000000000000000000000000000000000003", "166666666666666666666666666666666667",
         "0.000000000000000000000000000000000002"},
        {"314159265358979323846264338327950288", "271828182845904523536028747135266249",
         "1.1557273497909217179100931833126963", "42331082513074800310235591192684039"},
        {"-0.000123", "98765432109876543210987654321", "-0.000000000000000000000000000000001245",
         "-0.000123"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dec(c.dividend).dividedBy(dec(c.divisor))->toString(), c.quotient)
            << c.dividend << " / " << c.divisor;
        EXPECT_EQ(dec(c.dividend).remainder(dec(c.divisor))->toString(), c.remainder)
            << c.dividend << " % " << c.divisor;
    }
}

TEST(Decimal, ComparesAcrossScales)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("-1.51"), dec("-1.5"));
    EXPECT_LT(dec("-0.01"), Decimal());
    // Brought to one scale, these two would need 72 digits, so comparing must work beyond the 36
    // that a value can hold.
    EXPECT_GT(dec(largest), dec("0." + largest));
}

TEST(Decimal, ParsesNumbersAndNothingElse)
{
    for (const auto &[text, expected] : {std::pair{" +12.50 ", "12.50"},
                                         {".5", "0.5"},
                                         {"5.", "5"},
                                         {"-1.5E3", "-1500"},
                                         {"25e-3", "0.025"},
                                         {"0e99", "0"}})
        EXPECT_EQ(dec(text).toString(), expected);
    // 1e36 is well formed but has 37 digits, while 0e99 above is simply zero.
    for (const char *text :
         {"", ".", "-", "1,000", "1.2.3", "1e", "e5", "1 2", "--1", "1e36", "1e99999999999"})
        EXPECT_FALSE(Decimal::parse(QString(text))) << text;
}

TEST(Decimal, ConvertsToAndFromMachineNumbers)
{
    // The double nearest to 2.675 lies slightly below it; the conversion has to give the short
    // form, not the binary value's long tail.
    EXPECT_EQ(Decimal::fromDouble(2.675)->toString(), "2.675");
    EXPECT_FALSE(Decimal::fromDouble(1e300));
    EXPECT_FALSE(Decimal::fromDouble(qQNaN()));
    EXPECT_EQ(dec("0.3").toDouble(), 0.3);
    EXPECT_EQ(dec("-7.9").toInteger(), -7);
    // Too large a value stops at the limit of qint64 instead of wrapping round or throwing.
    EXPECT_EQ(dec(largest).toInteger(), std::numeric_limits<qint64>::max());
}

} // namespace
