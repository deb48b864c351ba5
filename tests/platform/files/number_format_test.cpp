#include "platform/files/number_format.h"

#include <gtest/gtest.h>

namespace {

// What a spreadsheet shows; nothing where the format holds what we cannot show.
TEST(NumberFormat, showsANumberAsASpreadsheetDoes)
{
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
    for (const auto &[number, format, shown] : cases)
        EXPECT_EQ(files::formattedNumber(number, format), shown) << number << " " << format;
}

} // namespace
