/*
 * Checks formattedNumber() and formattedMoment() against the text a spreadsheet shows for the same
 * number and format. Each table pairs an input with its expected text, or with nullopt where the
 * format must be refused, so that a caller never gets a wrong rendering.
 */
#include "platform/files/number_format.h"

#include <gtest/gtest.h>

namespace {

// What a spreadsheet shows; nothing where the format holds what we cannot show.
TEST(NumberFormat, showsANumberAsASpreadsheetDoes)
{
    // A comma after the last digit place divides by a thousand: 1234567 under "#,##0.00," is
    // 1,234.57. "##0.0E+0" keeps the exponent a multiple of three, hence 12.3E+3, and 99999 rounds
    // up to 10.0E+4, which must become 1.0E+5. In the accounting format "_ " leaves a space and "*
    // " adds nothing. A negative section brings its own sign, so -3 under "0;(0)" has no minus.
    const struct {
        double number;
        const char *format;
        std::optional<QString> shown;
    } cases[] = {
        {123, "000000", "000123"},
        {1234567, "000000", "1234567"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {2.5, "0", "3"},
        {0.5, "#.##", ".5"},
        {5, "0.0#", "5.0"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0, "#,##0", "0"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "#,##0.00,", "1,234.57"},
        {1234567890, "0.0,,", "1234.6"},
        {1234567, "0,.0", "1234.6"},
        {-1234567, "#,##0.0,;(#,##0.0,)", "(1,234.6)"},
        {0.5, "0%", "50%"},
        {0.12345, "0.00%", "12.35%"},
        {1e20, "0E+00", "1E+20"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00123, "0.00E+00", "1.23E-03"},
        {99999, "0.0E+0", "1.0E+5"},
        {12345, "##0.0E+0", "12.3E+3"},
        {1e20, "General", "1E+20"},
        {1.2345678e20, "General", "1.23457E+20"},
        {12.5, "General", "12.5"},
        {-3, "0;(0)", "(3)"},
        {0, "0;-0;\"无\"", "无"},
        {-2, "[Red]0.0", "-2.0"},
        {1234.5, "[$¥-804]#,##0.00", "¥1,234.50"},
        {1234.5, R"(_ ¥* #,##0.00_ ;_ ¥* -#,##0.00_ ;_ ¥* "-"??_ ;_ @_ )", " ¥1,234.50 "},
        {8, "0\" 件\"", "8 件"},
        {5551234, "000-0000", "555-1234"},
        {0.5, "# ?/?", std::nullopt},
        {5, "[>3]0;0", std::nullopt},
        {5, "[DBNum1]0", std::nullopt},
        {5, "0 kg", std::nullopt},
        {5, "", std::nullopt},
    };
    // Compares optionals, so a refused format fails if any text comes back, even an empty one.
    for (const auto &[number, format, shown] : cases)
        EXPECT_EQ(files::formattedNumber(number, format), shown) << number << " " << format;
}

} // namespace

// What a spreadsheet shows of a day number (days since 1900, with their fraction) under a date or time
// format; nothing where it holds what we cannot show.
TEST(NumberFormat, showsADateOrTimeAsASpreadsheetDoes)
{
    constexpr double day = 46386; // 2026-12-30, a Wednesday
    // Day 60 is 1900-02-29, a date that never existed but that spreadsheets count, and day 0 shows
    // as 1900-01-00. Rounding comes before the split into date and time: 0.9999999 of a day is
    // 86399.99 seconds, which carries into 00:00 of the next day. Seconds round to the places
    // shown, so 1.25 gives 01.3.
    const struct {
        // The whole part counts days and the fraction is the time: 0.75 is 18:00, and 15.0 / 1440
        // is fifteen minutes.
        double days;
        const char *format;
        std::optional<QString> shown;
    } cases[] = {
        {day, R"(yyyy"年"m"月"d"日")", "2026年12月30日"},
        {day, "yyyy-mm-dd", "2026-12-30"},
        {day, "m/d/yy", "12/30/26"},
        {day, "ddd", "Wed"},
        {day, "dddd, mmmm d", "Wednesday, December 30"},
        {day, "d-mmm-yy", "30-Dec-26"},
        {day, "[$-804]dddd mmm", "星期三 12月"},
        {day, "[$-zh-CN]ddd mmmm", "周三 十二月"},
        {day, "aaaa", "星期三"},
        {day + 0.75, "h:mm AM/PM", "6:00 PM"},
        {day + 0.25, "hh:mm:ss am/pm", "06:00:00 am"},
        {day + 0.75, "[$-804]AM/PM h:mm", "下午 6:00"},
        {day + 0.75, R"(上午/下午h"时"mm"分")", "下午6时00分"},
        {day + 0.5 + 90.0 / 86400, "yyyy/m/d h:mm:ss", "2026/12/30 12:01:30"},
        {15.0 / 1440, "mm:ss", "15:00"},
        {1.25 / 86400, "mm:ss.0", "00:01.3"},
        {day + 0.9999999, "yyyy-mm-dd hh:mm", "2026-12-31 00:00"},
        {60, "yyyy-mm-dd", "1900-02-29"},
        {0.5, "yyyy-mm-dd hh:mm", "1900-01-00 12:00"},
        {day, "[Red]yyyy-mm-dd", "2026-12-30"},
        {day, R"([DBNum1]yyyy"年"m"月"d"日")", std::nullopt},
        {day, "[$-411]ggge\"年\"", std::nullopt},
        {day, "[$-F800]dddd, mmmm dd, yyyy", std::nullopt},
        {day, "[$-1010409]yyyy", std::nullopt},
        {day, "yyyy 0", std::nullopt},
        {day, "[h]:mm yyyy", std::nullopt},
        {-1, "yyyy-mm-dd", std::nullopt},
    };
    for (const auto &[days, format, shown] : cases)
        EXPECT_EQ(files::formattedMoment(days, format), shown) << days << " " << format;
}
