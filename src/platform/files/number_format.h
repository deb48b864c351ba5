#pragma once

#include <QString>

#include <optional>

// The text that a spreadsheet's number format shows for a number that is no date or time, as a csv of the
// sheet has it: "000123" for 123 under "000000", "50%" for 0.5 under "0%", "1.20E+20" under "0.00E+00".
namespace files {

// Nothing where the format holds what we cannot show, such as a fraction, a condition or numerals of
// another script.
std::optional<QString> formattedNumber(double number, const QString &formatCode);
// The text that a date or time format shows for a day number of the 1900 count, whose day 0 is shown as
// 1900-01-00 and day 60 as 1900-02-29, as spreadsheets count them. Month and weekday names are English
// or, under a Chinese locale ([$-804]), Chinese; aaa and aaaa are Chinese weekdays. Nothing where the
// format holds what we cannot show, such as numerals of another script, another calendar or locale.
std::optional<QString> formattedMoment(double days, const QString &formatCode);
// The code of a built-in date or time format, as a Chinese spreadsheet has it; empty for one that we do
// not know.
QString builtInDateFormat(int id);
// The code of a built-in format that is no date or time, as a Chinese spreadsheet has it; empty for one
// that we do not know.
QString builtInNumberFormat(int id);

} // namespace files
