/*
 * Checks which values a column accepts, the words it refuses others with, and when rounding to its
 * decimal places would lose a figure entirely. The columns are built by hand, so no database is
 * needed.
 */
#include "platform/data/column_values.h"

#include <gtest/gtest.h>

namespace {

Column stored(ColumnType type, int size, int precision = 0)
{
    // For a decimal, size is the number of places and precision the number of all digits:
    // stored(Decimal, 4, 15) leaves 15 - 4 = 11 digits before the point.
    return {.name = "c", .type = type, .size = size, .precision = precision, .updatable = true};
}

// Whoever sets a value that a column refuses tells the user why with these words, which name the limit.
TEST(ColumnValues, ARefusalNamesTheLimitThatTheValueGoesBeyond)
{
    const Column unit = stored(ColumnType::Char, 20);
    const Column amount = stored(ColumnType::Decimal, 4, 15);
    const Column count = stored(ColumnType::Long, 0);
    const struct {
        const Column &column;
        Value value;
        std::optional<QString> refusal;
    } cases[] = {
        {unit, QString(20, u'长'), std::nullopt},
        {unit, QString(21, u'长'), "的内容太长，最多 20 个字符"},
        {unit, QString("😀").repeated(20), std::nullopt}, // counted as the database counts them
        {amount, "99999999999.9999", std::nullopt},
        {amount, "123456789012", "超出范围，整数部分最多 11 位"},
        {amount, 1e20, "超出范围，整数部分最多 11 位"},
        {amount, "abc", "不是有效的数字"},
        {amount, "inf", "不是有效的数字"},
        {amount, "-inf", "不是有效的数字"},
        {count, qint64(1) << 31, "超出范围，须在 -2147483648 与 2147483647 之间"},
        {count, Value(), std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(qPrintable(each.value.toText()));
        EXPECT_EQ(column_values::refusal(each.column, each.value), each.refusal);
        // accepted() and refusal() must agree: a value is taken exactly when there are no words
        // against it.
        EXPECT_EQ(column_values::accepted(each.column, each.value).has_value(), !each.refusal);
    }
}

TEST(ColumnValues, OnlyAFigureThatThePlacesWouldTurnToZeroVanishes)
{
    const Column amount = stored(ColumnType::Decimal, 4, 15);
    // With four places 0.00004 rounds to 0.0000, while 0.00005 in the next list rounds to 0.0001
    // and stays. A figure that is zero to begin with, a null or a text that is no number does not
    // count as vanishing.
    for (const Value &figure : {Value("0.00004"), Value("-0.00004"), Value("1e-20"), Value(1e-40)})
        EXPECT_TRUE(column_values::vanishes(amount, figure)) << qPrintable(figure.toText());
    for (const Value &figure : {Value("0.00005"), Value("0"), Value(), Value("abc"), Value(2.5)})
        EXPECT_FALSE(column_values::vanishes(amount, figure)) << qPrintable(figure.toText());
    EXPECT_FALSE(column_values::vanishes(stored(ColumnType::Char, 20), "0.00004"));
    EXPECT_EQ(column_values::places(amount), "小数最多 4 位");
    EXPECT_EQ(column_values::places(stored(ColumnType::Decimal, 0, 10)), "须为整数");
}

} // namespace
