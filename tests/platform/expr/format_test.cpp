/*
 * Checks formatValue() against a table of values, masks and expected texts, covering numbers,
 * dates, times, text and null. A mask that does not suit the value leaves its plain text.
 */
#include "platform/expr/format.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// Takes the digits as written, where a double literal might already be slightly off.
Value exact(const QString &digits)
{
    return *Decimal::parse(digits);
}

TEST(Formats, Masks)
{
    const QDateTime moment({2024, 3, 5}, {7, 8, 9, 120});
    // Halves round away from zero on the decimal digits, so even the double 1.005 gives 1.01, and
    // -0.004 loses its sign with its digits. An empty third section hides zero. mm is minutes next
    // to hours or seconds and months elsewhere: "yymm hh:mm" gives 2403 00:00.
    const struct {
        Value value;
        QString format;
        QString expected;
    } cases[] = {
        {exact("1234567.895"), "#,##0.00", "1,234,567.90"},
        {exact("-999.995"), "#,##0.00", "-1,000.00"},
        {exact("-0.004"), "#,##0.00", "0.00"},
        {123, "#,##0.00", "123.00"},
        {1.005, "0.00", "1.01"},
        {exact("12.5"), "############0.00", "12.50"},
        {exact("12.50"), "0.###", "12.5"},
        {12, "0.##", "12"},
        {exact("12.5"), ".00", "12.50"},
        {0, "#,###", ""},
        {7, "00", "07"},
        {123, "00", "123"},
        {exact("0.05"), "#%", "5%"},
        {0, "#%", "0%"},
        {exact("0.1234"), "0.0%", "12.3%"},
        {-1234, "¥#,##0.00元", "-¥1,234.00元"},
        {5551234, "000-0000", "555-1234"},
        {5, "'No.'0\\#", "No.5#"},
        {-5, "0.00;[red](0.00)", "(5.00)"},
        {0, "0.00;-0.00;", ""},
        {exact("12.50"), "[General]", "12.50"},
        {12, "yyyy-mm-dd", "12"},
        {"007", "#,##0.00", "007"},
        {Value(), "0.00", ""},
        {moment, "yyyymmddhhmmss", "20240305070809"},
        {moment, "YYYY-MM-DD HH:MM", "2024-03-05 07:08"},
        {moment.date(), "YYYY年M月D日", "2024年3月5日"},
        {moment.date(), "yymm hh:mm", "2403 00:00"},
        {moment.time(), "mm:ss.ff", "08:09.12"},
        {moment.date(), "[general]", "2024-03-05"},
        {moment.date(), "0.00", "2024-03-05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), c.expected) << qPrintable(c.format);
}

} // namespace
