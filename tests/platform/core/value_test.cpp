/*
 * Pins down how a value changes type and compares. Strict conversion may refuse, lenient readers
 * fall back to a default, and comparison works across related types but leaves unrelated ones
 * unordered.
 */
#include "platform/core/value.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

using Type = Value::Type;

const QDate day(2024, 3, 5);

TEST(Value, StrictConversionRefusesWhatIsNoSuchThing)
{
    const struct {
        Value given;
        Type wanted;
        // An expected nullopt means refused, while Value() means accepted as null: blank text
        // asked for as a date gives null, not an error.
        std::optional<Value> expected;
    } cases[] = {
        {" 12 ", Type::Integer, Value(12)},
        {"12.00", Type::Integer, Value(12)},
        {1.5, Type::Integer, std::nullopt},
        {"9223372036854775808", Type::Integer, std::nullopt},
        {"abc", Type::Decimal, std::nullopt},
        {"nan", Type::Double, std::nullopt},
        {0.1, Type::Decimal, Value(Decimal::fromUnits(1, 1))},
        {"  ", Type::Date, Value()},
        {"2024/3/5", Type::Date, Value(day)},
        {"20240305", Type::Date, Value(day)},
        {"2024年3月5日", Type::DateTime, Value(day.startOfDay())},
        {"2024-03-05 8:07:06.5", Type::DateTime, Value(QDateTime(day, QTime(8, 7, 6, 500)))},
        {"2024-02-30", Type::Date, std::nullopt},
        {"2024-03-05 25:00", Type::DateTime, std::nullopt},
        {"8:07", Type::Time, Value(QTime(8, 7))},
        {day, Type::Integer, std::nullopt},
        {1000000.0, Type::Text, Value("1000000")},
        {QDateTime(day, QTime(8, 7)), Type::Text, Value("2024-03-05 08:07:00")},
    };
    for (const auto &c : cases) {
        const auto result = c.given.convertedTo(c.wanted);
        EXPECT_EQ(result, c.expected) << c.given.toText().toStdString();
        // A null result is exempt from the type check.
        EXPECT_TRUE(!result || result->isNull() || result->type() == c.wanted);
    }
}

TEST(Value, LenientReadersNeverFail)
{
    EXPECT_EQ(Value("-12.7").toInteger(), -12);
    EXPECT_EQ(Value("abc").toInteger(), 0);
    // Too large a number is held at the limit of int, while NaN below becomes 0.
    EXPECT_EQ(Value(1e300).toInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(qQNaN()).toInteger(), 0);
    EXPECT_FALSE(Value(7).toDate().isValid());
    // A null date has no text at all, but a null QString still counts as a text.
    EXPECT_EQ(Value(QDate()).maybeText(), std::nullopt);
    EXPECT_EQ(Value(QString()).maybeText(), QString());
}

TEST(Value, OrdersByValueAcrossRelatedTypes)
{
    EXPECT_EQ(Value(2), Value(Decimal::fromUnits(200, 2)));
    EXPECT_EQ(Value(0.1), Value(Decimal::fromUnits(1, 1)));
    // These are 2^53 and 2^53 + 1, which fall together as doubles, so integers must be compared as
    // integers.
    EXPECT_LT(Value(9007199254740992), Value(9007199254740993));
    EXPECT_EQ(Value(day), Value(day.startOfDay()));
    EXPECT_LT(Value(day), Value(QDateTime(day, QTime(0, 1))));
    EXPECT_LT(Value(), Value(-1));
    EXPECT_NE(Value(), Value(""));
    EXPECT_EQ(Value(1) <=> Value("1"), std::partial_ordering::unordered);
}

} // namespace
